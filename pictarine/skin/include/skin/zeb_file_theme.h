// Theme files as a component: TzebFileTheme finds and loads a theme file and
// answers the controls' questions about its elements through its manager;
// UsingFileTheme is the rule by which a control decides where its look comes
// from.
#pragma once

#include "skin/zeb_style_table.h"
#include "skin/zeb_theme_file_reader.h"

#include "forms/bitmap.h"
#include "forms/component.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

// Holds the reader of the theme file loaded last and answers by element.
class TzebFileThemeMgr : public TObject {
public:
    const char* ClassName() const override { return "TzebFileThemeMgr"; }
    // When the file exists, reads it into a new reader, which then replaces
    // the current one, and returns True; otherwise keeps the current reader
    // and returns False. A file that fails to read raises
    // (EzebThemeFileError, EFOpenError) and the current reader stays.
    bool LoadFile(const std::string& FileName);
    bool HasReader() const { return FReader != nullptr; }
    // With no reader: GetBitmap leaves Bitmap as it is, the others answer 0.
    // With one, by the element's name: a missing bitmap leaves Bitmap as it
    // is, a missing integer or colour is -1, a missing boolean False.
    void GetBitmap(int Index, TBitmap& Bitmap);
    bool GetBool(int Index) const;
    int32_t GetInt(int Index) const;
    TColor GetColor(int Index) const { return GetInt(Index); }

private:
    std::unique_ptr<TzebThemeFileReader> FReader; // owned
};

class TzebFileTheme : public TComponent {
public:
    explicit TzebFileTheme(TComponent* AOwner);
    const char* ClassName() const override { return "TzebFileTheme"; }

    const std::string& ThemeFile() const { return FThemeFile; }
    // For a name other than the current one: when no such file exists, the
    // name's file part is looked for in the program's folder; when that is
    // missing too, nothing changes. Otherwise ThemeFile becomes the name that
    // exists and the file is read. Once read, the controls of the same form
    // that use this theme read their looks again. A file that fails to read
    // raises its error; ThemeLoaded is then False.
    void SetThemeFile(const std::string& Value);
    bool ThemeLoaded() const { return FThemeLoaded; }

    // The element's value from the loaded file; with none loaded the bitmap
    // is left alone and False or 0 are answered. A colour or integer the
    // file lacks is -1 (TzebResolvedLook puts the DeepBlue value in its
    // place), a boolean False, and a bitmap is left alone.
    void GetBitmap(int Index, TBitmap& Bitmap);
    // Frame FrameIndex (1-based) of FrameCount equal frames side by side;
    // note the order of the last two arguments, which differs from
    // GetBuiltInBitmap's.
    void GetFrame(int Index, TBitmap& Bitmap, int FrameCount, int FrameIndex);
    bool GetBool(int Index) const;
    TColor GetColor(int Index) const;
    int32_t GetInt(int Index) const;

    // The folder searched second, with its separator; the program's own
    // folder unless a test puts another in its place.
    std::string ProgramFolder;

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

private:
    // Makes the skinned controls of the owning form that use this theme set
    // it again, so that they read their looks from the new file.
    void RefreshUsers();

    TzebFileThemeMgr FMgr;
    std::string FThemeFile;
    bool FThemeLoaded = false;
    // Frames cut from the file's bitmaps, by element, frame count and index
    // (none where the file has no such bitmap); emptied whenever another
    // file is read.
    std::map<std::tuple<int, int, int>, std::unique_ptr<TBitmap>> FFrames; // owned
};

// Where a control reads its look: True when from FileTheme (its UIStyle is
// FromThemeFile and FileTheme has a file loaded); otherwise Style is the
// built-in style to read, DeepBlue in place of FromThemeFile.
bool UsingFileTheme(const TzebFileTheme* FileTheme, TzebUIStyle UIStyle, TzebUIStyle& Style);

// The folder of the running program, with its separator.
std::string ProgramFolderOfProcess();
// Whether C is a form (a theme owned by one refreshes the form's controls).
bool IsFormComponent(const TComponent* C);
