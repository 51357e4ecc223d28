// The export's names and checks.
#include "export/export_names.h"

#include "forms/sysutils.h"

const std::array<const char*, Definition::kPhotoSizeCount> kExportSizeNames = {
    "3R", "4R", "5R", "6R", "8R", "8Rplus", "10R", "10Rplus"};

namespace {

const char kIllegal[] = "\\/:*?\"<>|";

// The name after the last separator: the lists hold Windows paths in every
// flavour.
std::string OwnName(const std::string& Path)
{
    const size_t cut = Path.find_last_of("\\/");
    return cut == std::string::npos ? Path : Path.substr(cut + 1);
}

} // namespace

std::string ExportFolderNameProblem(const std::string& Name)
{
    if (Name.empty())
        return kExportBlankName;
    if (Name.find_first_of(kIllegal) != std::string::npos) {
        std::string message = "The following characters can not be contained in file or directory name:\r\r";
        for (const char* c = kIllegal; *c; ++c)
            message += std::string("  ") + *c;
        return message;
    }
    // The system drops a final dot or blank from a folder's name, and "." and
    // ".." are the folder itself and its parent: each would send the export
    // to another folder than the one named.
    if (Name.find_first_not_of(' ') == std::string::npos || Name == "." || Name == ".." || Name.back() == '.' ||
        Name.back() == ' ')
        return kExportBadPath;
    return "";
}

std::string ExportBase(const std::string& TreePath, const std::string& FolderName)
{
    if (TreePath.empty())
        return "";
    std::string base = TreePath;
    if (base.back() == '\\')
        base.pop_back();
    return base + "\\" + FolderName + "\\";
}

std::string ExportSubfolderName(size_t SizeIndex, int32_t Count, bool Detailed)
{
    const std::string size = kExportSizeNames.at(SizeIndex);
    if (Detailed)
        return IntToStr(Count) + " copies each in " + size + " size";
    return size + "-" + IntToStr(Count);
}

std::vector<TExportCopy> ExportPlan(const TCopyLists& Lists, const std::string& Base, bool Detailed)
{
    std::vector<TExportCopy> plan;
    for (size_t size = 0; size < Lists.size(); ++size)
        for (const auto& entry : Lists[size]) {
            TExportCopy c;
            c.Folder = Base + ExportSubfolderName(size, entry.second, Detailed) + "\\";
            c.Source = entry.first;
            c.Target = c.Folder + OwnName(entry.first);
            plan.push_back(std::move(c));
        }
    return plan;
}

std::string ExportFailureMessage(const std::vector<std::string>& Failed)
{
    std::string message = "The following files could not be copied:\r";
    for (const std::string& name : Failed)
        message += "\r  " + name;
    return message;
}
