#pragma once

#include "Model/Browser/PageQuestions.h"
#include "Model/FilePanel/FolderPickerRequest.h"

// The file panel's request that asks a page's file choice: its mode, types, title, prompt and the
// folder it remembers. Uploads may browse the computer's disk; what a page saves stays on the
// private disk, as its downloads do. The choice's answer runs once, with the chosen paths or none.
// The caller adds the folder it starts in.
FolderPickerRequest pageFilePanel(FileChoice choice);
