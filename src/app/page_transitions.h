// Moving between pages. Each sets the state and notes that the page is to be shown afresh.
#pragma once

void EnterModeSelect();
void EnterLivePage();
void EnterSetupPage();
void EnterPractisePage();
void EnterOptionsPage();
void EnterAboutPage();
void EnterSoundCheckPage();
