/*
 * Holds the wording of the About page as wide string constants. The page's painter fetches the
 * texts anew for each paint, measures them and wraps them to the window's width, so they carry no
 * line breaks. The product name and version come from macros that are joined to the neighbouring
 * literals when compiling.
 */
#include "ui/win32/about_texts.h"

#include "gigbolt_version.h"
#include "platform/product_names.h"

// Built on the first call and kept until the program ends, so callers may hold the reference and
// the pointers in it. Only a comma ends a paragraph: adjacent literals run together, so each piece
// needs its own space at the join.
const std::vector<const wchar_t*>& AboutIntroduction() {
  static const std::vector<const wchar_t*> paragraphs = {
      L"Hello! I am a musician and a music producer, and I wrote " GIGBOLT_STAGE_NAME ".",
      L"I made it because I wanted a simpler, more practical way to run live shows and rehearsals "
      L"with my bands.",
      L"At first it was meant to be a phone app and nothing more. Soon I wanted the same functions "
      L"inside REAPER itself as well as on the phone.",
      L"So I made it available to everyone who can get some use out of it.",
      GIGBOLT_STAGE_NAME L" is free of charge. If it helps you, a donation towards keeping it maintained is very "
      L"welcome.",
  };
  return paragraphs;
}

// The wide L" " in the middle makes the whole joined literal wide, even where the macros beside it
// are plain literals. Both macros must therefore expand to string literals.
const wchar_t* AboutVersionLine() { return GIGBOLT_NAME L" " GIGBOLT_VERSION; }

// The number after each text is the gap below it in pixels. A section's last gap adds to the 18
// pixels the page puts before the next heading, so the 10 ending LIVE MODE makes 28. The final
// paragraph has 0 because its gap would count towards the scrolling height and leave blank space
// at the end.
const std::vector<AboutSection>& HowToUseSections() {
  static const std::vector<AboutSection> sections = {
      {L"LIVE MODE",
       {
           {L"Live mode builds a setlist for your shows.", 6},
           {L"It finds every region of the current project and keeps the setlist inside the project "
            L"file, so the set is ready again the next time you open the project.",
            6},
           {L"Pick any song in the list and play it on its own, or let the songs follow one another "
            L"with the START SHOW button.",
            6},
           {L"The show begins with that click: the first song starts together with the show timer.", 6},
           {L"If the songs still to come no longer fit into the time left for the set, a DELAYED "
            L"notice appears, with a second timer telling you how far behind you are.",
            10},
       }},
      {L"PRACTISE MODE",
       {
           {L"Choose any song (region) and the exact point to start playing from.", 6},
           {L"Named markers you place inside the song show up as a list of its sections.", 6},
           {L"A pre-count of 4 or 8 beats can come before the chosen section.", 6},
           {L"Loop any section to play a part over and over until it sits.", 9},
       }},
      {L"SOUND-CHECK MODE",
       {
           {L"Run songs or sections during the sound-check while you manage the project's tracks: "
            L"start and stop points, loop, pre-count, and mute or solo of single tracks, with REAPER's "
            L"folder structure kept in view.",
            9},
       }},
      {L"PHONES AS REMOTES",
       {
           {L"Every phone or tablet in the same network as this computer can run the show from its web "
            L"browser; there is nothing to install.",
            6},
           {L"Open the OPTIONS page from the main page: under PHONES it shows the address to open on a "
            L"phone, for example http://192.168.1.20:48194, and how many phones are connected.",
            6},
           {L"The phone's page shows the current and the next song, the show clock and the setlist, and "
            L"offers the live page's buttons; STOP and END SHOW act only on a second tap.",
            0},
       }},
  };
  return sections;
}
