// Moving between pages. Each sets the state first; the window steps run only while a window exists.
#pragma once

void EnterModeSelect();
void EnterLivePage();
void EnterSetupPage();
void EnterPractisePage();
void EnterOptionsPage();
void EnterAboutPage();
void EnterSoundCheckPage();
