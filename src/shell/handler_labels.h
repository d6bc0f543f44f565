// The handlers of the main window as the error report names them, and the
// steps that report after their handler has returned: the folder walk and
// the counting run go on a worker, and their reports arrive later.
#pragma once

namespace tallyquill {

namespace handler {
inline constexpr char kFormLoad[] = "Form_Load";
inline constexpr char kHelp[] = "PushButton1_Click";
inline constexpr char kAddFiles[] = "PushButton2_Click";
inline constexpr char kCopyResults[] = "PushButton3_Click";
inline constexpr char kClearFiles[] = "PushButton4_Click";
inline constexpr char kAddFolder[] = "PushButton5_Click";
inline constexpr char kSaveTextFile[] = "PushButton6_Click";
inline constexpr char kSaveWorkbook[] = "PushButton7_Click";
inline constexpr char kStartCounting[] = "PushButton8_Click";
inline constexpr char kClearResults[] = "PushButton9_Click";
inline constexpr char kLoadSamples[] = "PushButton10_Click";
}  // namespace handler

// "Add All File(s) In Folder" once its walk has been started.
namespace add_folder_step {
inline constexpr int kWalkFailed = 112;
inline constexpr int kWindowFreed = 114;
}  // namespace add_folder_step

// The folder walk reports what fails while it looks at one folder: the step
// that lists the folder's sub-folders.
inline constexpr int kWalkListingStep = 106;

// "Start Counting" once its run has been started.
namespace start_counting_step {
inline constexpr int kFileUnreadable = 108;
inline constexpr int kRowsListed = 110;
inline constexpr int kCountsShown = 112;
inline constexpr int kWindowFreed = 114;
inline constexpr int kDoneTold = 116;
}  // namespace start_counting_step

}  // namespace tallyquill
