// The About page's words: the introduction beside the portrait and the "HOW TO USE" sections.
#pragma once

#include <vector>

struct AboutParagraph {
  const wchar_t* text;
  int gap;  // pixels below the paragraph
};

struct AboutSection {
  const wchar_t* heading;
  std::vector<AboutParagraph> paragraphs;
};

// Five paragraphs: who made it, why, from a phone app to the host, shared, free with donations welcome.
const std::vector<const wchar_t*>& AboutIntroduction();
// "Gigbolt" and the version it was built as.
const wchar_t* AboutVersionLine();
// "LIVE MODE", "PRACTISE MODE", "SOUND-CHECK MODE" and "ANDROID REMOTE APP", in that order.
const std::vector<AboutSection>& HowToUseSections();
