// Moving between pages. Each sets the state and notes that the page is to be shown afresh.
#pragma once

void EnterModeSelect();
void EnterLivePage();
void EnterSetupPage();
void EnterPractisePage();
void EnterOptionsPage();
void EnterAboutPage();
void EnterSoundCheckPage();
// The practise rate and the host's rate back to 1; a practise run still playing goes on at the normal
// rate.
void LeavePractiseRate();
