#pragma once
// The main window's "Trend Recorder" command: opens the trend recorder.

class TMainForm;

// Enables the command and connects it (and through it the network bar's
// "Go!" entry for the recorder) to the trend recorder window, and gives the
// window the main window's network scan; the Open command's trend files
// play back in it.
void ConnectTrendRecorder(TMainForm& form);
