// Moving between pages. Each sets the state and notes that the page is to be shown afresh.
#pragma once

class AppState;

void EnterModeSelect(AppState& app);
void EnterLivePage(AppState& app);
void EnterSetupPage(AppState& app);
void EnterPractisePage(AppState& app);
void EnterOptionsPage(AppState& app);
void EnterAboutPage(AppState& app);
void EnterSoundCheckPage(AppState& app);
// The practise rate and the host's rate back to 1; a practise run still playing goes on at the normal
// rate.
void LeavePractiseRate(AppState& app);
