// The installation helpers: the payload catalogue, its unpacking, shortcut
// files, and the small path, system-folder and registry helpers. None of
// them shows anything; each reaches the system only through the host.
#pragma once
#include <string>
#include <vector>

#include "platform/Host.h"
#include "tools/Gauge.h"
#include "tools/PayloadDigest.h"

namespace tools {

using StringList = std::vector<std::string>;

// Empties `lines`, then fills it with the lines of the named resource.
// A missing resource throws Exception("Resource <name> not found").
void LoadResourceLines(const platform::Host& host, const std::string& name, StringList& lines);

// The resource name of a listed file: blank, '-', '.' and '\' become '_'.
std::string ResourceNameOf(const std::string& listedName);

// Writes every file line of the file list below `folder`; false at the first
// file that cannot be written. Never throws.
bool UnpackFileList(const platform::Host& host, const std::string& folder, Gauge& gauge);

// Writes one resource to prefix + fileName, making its subfolders, and
// checks the bytes written against the resource's digest in `digests`
// (tools/PayloadDigest.h). A resource the table lacks fails before any
// folder or file is made; a file whose bytes differ is removed again and
// fails. Never throws.
bool ExtractResourceToFile(const platform::Host& host, const platform::ResourceStore& module,
                           const std::string& prefix, const std::string& resourceName,
                           const std::string& fileName, const DigestTable& digests);

// Writes one shell link on the desktop or in a Start-menu group. Catches
// nothing: COM, interface and registry-reader failures reach the caller.
void CreateShortcut(const platform::Host& host, const std::string& programPath,
                    const std::string& arguments, const std::string& workingFolder,
                    const std::string& groupName, bool onDesktop);

// The file name of a path without its last extension.
std::string FileNameWithoutExt(const std::string& path);

// The Windows system folder, or "" when the platform cannot tell.
std::string GetSystemDir(const platform::Host& host);

// Sets a string value under the current user's hive, making missing keys.
bool WriteRegString(const platform::Host& host, const std::string& keyPath,
                    const std::string& valueName, const std::string& text);

// Creates a folder and every missing folder above it, outermost first.
// Throws Exception("Unable to create directory") for an empty path; other
// failures show as the folder's absence afterwards.
void ForceDirectories(const platform::Host& host, const std::string& path);

}  // namespace tools
