// The "Select Directory" dialog of the Windows 3.1 kind: a name field the
// user may type any path into, the folder list that moves the process's
// current folder, the greyed file list and the drives; it offers to create
// a folder that does not exist.
#pragma once
#include <string>
#include <vector>

#include "gui/Vcl.h"
#include "platform/Host.h"

namespace wizard {

class TSelectDirDlg : public gui::TForm {
 public:
  explicit TSelectDirDlg(const platform::Host& host);

  gui::TLabel* NameLabel;
  gui::TEdit* DirEdit;
  gui::TLabel* FilesLabel;
  gui::TListBox* FileList;
  gui::TLabel* DirsLabel;
  gui::TLabel* DirLabel;
  gui::TListBox* DirList;
  gui::TLabel* DrivesLabel;
  gui::TComboBox* DriveList;
  gui::TButton* OKButton;
  gui::TButton* CancelButton;

  // Makes `folder` the process's current folder and shows what is current
  // afterwards (the old folder again when the move failed).
  void SetDirectory(const std::string& folder);
  // The folder the lists show: the process's current folder.
  const std::string& ShownDirectory() const { return shown_; }
  // What the dialog returns: the name field's text, as the user left it.
  std::string Directory() const { return DirEdit->Text(); }
  // The folder that an entry of the folder list stands for.
  const std::string& DirListPath(int index) const;

  void DirListDblClick(gui::TObject* sender);
  void DriveListChange(gui::TObject* sender);
  void OKButtonClick(gui::TObject* sender);
  void FormClose(gui::TObject* sender, gui::TCloseAction& action);

 private:
  void CreateNameField();
  void CreateLists();
  void CreateDrivesAndButtons();
  void WireEvents();
  void ShowCurrentDirectory();
  void FillDirList();
  void FillFileList();
  void SelectDrive();

  const platform::Host& host_;
  std::string shown_;
  std::vector<std::string> dirPaths_;  // one per entry of DirList
};

// Shows the dialog on `directory`. When the user confirms, the folder
// named in the field is created with every missing level and handed back
// in `directory`; an empty name makes the creation throw
// tools::Exception("Unable to create directory") and `directory` stays.
// A folder too long to hold the edition is handed back but not made.
bool SelectDirectory(const platform::Host& host, std::string& directory);

}  // namespace wizard
