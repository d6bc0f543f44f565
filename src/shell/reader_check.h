// The start-up check that the presentation reader works on this machine.
#pragma once

namespace tallyquill {

// Reads a small presentation built into the program and compares its text
// with what it holds. Never throws; false when anything fails.
bool PresentationReaderWorks();

}  // namespace tallyquill
