// The "Select Directory" dialog: the lists follow the process's current
// folder, which every move changes, and the name field follows the lists.
// Files are reached through the host's file system only, which also gives
// the order of the names and says which the user is not shown.
#include "wizard/SelectDirDlg.h"

#include <cstddef>
#include <memory>

#include "platform/CaseFold.h"
#include "tools/FolderLength.h"
#include "tools/MyTools.h"
#include "wizard/Design.h"

namespace wizard {

using namespace gui;
using design::Place;

namespace {

constexpr const char* kConfirmCreate = "The specified directory does not exist. Create it?";

bool HasDriveRoot(const std::string& folder) {
  return folder.size() >= 3 && folder[1] == ':' && folder[2] == '\\';
}

// "c:\a\b" -> "c:\", "c:\a", "c:\a\b": the levels the folder list shows
// above the subfolders. A path without a drive is one level.
std::vector<std::string> LevelsOf(const std::string& folder) {
  std::vector<std::string> levels;
  if (!HasDriveRoot(folder)) {
    if (!folder.empty()) levels.push_back(folder);
    return levels;
  }
  levels.push_back(folder.substr(0, 3));
  for (std::size_t pos = 3; pos < folder.size();) {
    std::size_t next = folder.find('\\', pos);
    if (next == std::string::npos) next = folder.size();
    if (next > pos) levels.push_back(folder.substr(0, next));
    pos = next + 1;
  }
  return levels;
}

std::string LastName(const std::string& level) {
  const std::size_t slash = level.find_last_of('\\');
  if (slash == std::string::npos || slash + 1 == level.size()) return level;  // a root
  return level.substr(slash + 1);
}

std::string Below(const std::string& folder, const std::string& name) {
  return (!folder.empty() && folder.back() == '\\') ? folder + name : folder + "\\" + name;
}

// Indented as the tree it stands for: two blanks per level.
std::string Indented(std::size_t depth, const std::string& name) {
  return std::string(2 * depth, ' ') + name;
}

bool SameDrive(const std::string& a, const std::string& b) {
  return a.size() >= 2 && b.size() >= 2 && a[1] == ':' && b[1] == ':' &&
         platform::LowerCase(a[0]) == platform::LowerCase(b[0]);
}

TLabel* MakeLabel(TWinControl* parent, const char* name, const std::string& caption,
                  TWinControl* focusControl) {
  auto* label = new TLabel(parent);
  label->SetName(name);
  label->SetCaption(caption);
  if (focusControl) label->SetFocusControl(focusControl);
  return label;
}

}  // namespace

TSelectDirDlg::TSelectDirDlg(const platform::Host& host) : host_(host) {
  SetName("SelectDirDlg");
  SetCaption("Select Directory");
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(424);
  SetClientHeight(261);
  SetFont(design::SansSerif(11, clWindowText));
  CreateNameField();
  CreateLists();
  CreateDrivesAndButtons();
  WireEvents();
  SetActiveControl(DirEdit);
}

void TSelectDirDlg::CreateNameField() {
  DirEdit = new TEdit(this);
  DirEdit->SetName("DirEdit");
  Place(*DirEdit, 8, 24, 408, 21);
  NameLabel = MakeLabel(this, "NameLabel", "Directory &Name:", DirEdit);
  Place(*NameLabel, 8, 8, 200, 13);
}

// The file list stands left of the folder list, as in the Windows 3.1
// dialog, but Tab reaches the folders first; the files are greyed because
// choosing one does nothing.
void TSelectDirDlg::CreateLists() {
  FileList = new TListBox(this);
  FileList->SetName("FileList");
  Place(*FileList, 8, 68, 200, 150);
  FileList->SetFont(design::SansSerif(11, clGrayText));
  FilesLabel = MakeLabel(this, "FilesLabel", "&Files: (*.*)", FileList);
  Place(*FilesLabel, 8, 52, 200, 13);

  DirList = new TListBox(this);
  DirList->SetName("DirList");
  Place(*DirList, 216, 84, 200, 90);
  DirList->SetTabOrder(1);
  DirsLabel = MakeLabel(this, "DirsLabel", "&Directories:", DirList);
  Place(*DirsLabel, 216, 52, 200, 13);
  DirLabel = MakeLabel(this, "DirLabel", "", nullptr);
  DirLabel->SetShowAccelChar(false);  // a path: "C:\R&D" shows its "&"
  Place(*DirLabel, 216, 68, 200, 13);
}

// With no help button, OK and Cancel take the two places at the right end
// of the button row.
void TSelectDirDlg::CreateDrivesAndButtons() {
  DriveList = new TComboBox(this);
  DriveList->SetName("DriveList");
  Place(*DriveList, 216, 196, 200, 22);
  DriveList->SetStyle(csDropDownList);
  DriveList->Items().Assign(host_.files->LogicalDrives());
  DrivesLabel = MakeLabel(this, "DrivesLabel", "D&rives:", DriveList);
  Place(*DrivesLabel, 216, 180, 200, 13);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  Place(*OKButton, 256, 228, 77, 25);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);

  CancelButton = new TButton(this);
  CancelButton->SetName("CancelButton");
  Place(*CancelButton, 339, 228, 77, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
}

void TSelectDirDlg::WireEvents() {
  DirList->OnDblClick = [this](TObject* sender) { DirListDblClick(sender); };
  DriveList->OnChange = [this](TObject* sender) { DriveListChange(sender); };
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

const std::string& TSelectDirDlg::DirListPath(int index) const {
  return dirPaths_.at(static_cast<std::size_t>(index));
}

// Whether the move worked is not looked at: the lists show wherever the
// process is afterwards.
void TSelectDirDlg::SetDirectory(const std::string& folder) {
  host_.files->SetCurrentFolder(folder);
  ShowCurrentDirectory();
}

void TSelectDirDlg::ShowCurrentDirectory() {
  shown_ = host_.files->CurrentFolder();
  DirEdit->SetText(shown_);
  DirEdit->SelectAll();
  DirLabel->SetCaption(shown_);
  FillDirList();
  FillFileList();
  SelectDrive();
}

void TSelectDirDlg::FillDirList() {
  const std::vector<std::string> levels = LevelsOf(shown_);
  std::vector<std::string> items;
  dirPaths_.clear();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    items.push_back(Indented(i, LastName(levels[i])));
    dirPaths_.push_back(levels[i]);
  }
  std::vector<platform::DirEntry> entries;
  host_.files->ListDirectory(shown_, entries);
  for (const auto& entry : entries) {
    if (!entry.isDirectory || entry.hidden) continue;
    items.push_back(Indented(levels.size(), entry.name));
    dirPaths_.push_back(Below(shown_, entry.name));
  }
  DirList->Items().Assign(std::move(items));
  DirList->SetItemIndex(static_cast<int>(levels.size()) - 1);
}

void TSelectDirDlg::FillFileList() {
  std::vector<platform::DirEntry> entries;
  host_.files->ListDirectory(shown_, entries);
  std::vector<std::string> files;
  for (const auto& entry : entries) {
    if (!entry.isDirectory && !entry.hidden) files.push_back(entry.name);
  }
  FileList->Items().Assign(std::move(files));
}

void TSelectDirDlg::SelectDrive() {
  const TStrings& drives = DriveList->Items();
  int index = -1;
  for (int i = 0; i < drives.Count() && index < 0; ++i) {
    if (SameDrive(drives[i], shown_)) index = i;
  }
  DriveList->SetItemIndex(index);
}

void TSelectDirDlg::DirListDblClick(TObject*) {
  const int index = DirList->ItemIndex();
  if (index >= 0) SetDirectory(DirListPath(index));
}

// A drive that cannot be entered leaves the dialog where it was, and the
// drive list goes back to that folder's drive.
void TSelectDirDlg::DriveListChange(TObject*) {
  const int index = DriveList->ItemIndex();
  if (index >= 0) SetDirectory(DriveList->Items()[index]);
}

// Enter in the folder list reaches the default button; there it opens the
// chosen folder, as a double click does, unless that folder is the one
// shown already.
void TSelectDirDlg::OKButtonClick(TObject*) {
  const int index = DirList->ItemIndex();
  if (DirList->Focused() && index >= 0 && DirListPath(index) != shown_) {
    SetDirectory(DirListPath(index));
    return;
  }
  SetModalResult(mrOk);
}

// Asked before the dialog closes with OK: an empty name is no existing
// folder either, so it is asked about too.
void TSelectDirDlg::FormClose(TObject*, TCloseAction& action) {
  if (ModalResult() != mrOk || host_.files->DirectoryExists(Directory())) return;
  if (MessageDlg(kConfirmCreate, mtConfirmation, mbYes | mbNo, 0) != mrYes) action = caNone;
}

bool SelectDirectory(const platform::Host& host, std::string& directory) {
  std::unique_ptr<TSelectDirDlg> dialog = MakeForm<TSelectDirDlg>(host);
  dialog->SetDirectory(directory);
  if (dialog->ShowModal() != mrOk) return false;
  const std::string chosen = dialog->Directory();
  // A folder too long to hold the files is not made at all: only part of
  // it could be, and "Next" refuses it with the reason.
  if (tools::FolderHoldsTheEdition(host, chosen)) tools::ForceDirectories(host, chosen);
  directory = chosen;
  return true;
}

}  // namespace wizard
