// The stores the settings are kept in: INI text in memory (every flavour),
// and on Windows the INI file through the private-profile functions, whose
// writes raise "Unable to write to <file>".
#pragma once

#include "settings/settings.h"

#include "forms/ini_text.h"

#include <string>

class TMemSettingsStore : public TSettingsStore {
public:
    explicit TMemSettingsStore(const std::string& Text = "") : FIni(Text) {}
    std::string ReadString(const std::string& Section, const std::string& Key,
                           const std::string& Default) const override
    {
        return FIni.ReadString(Section, Key, Default);
    }
    void WriteString(const std::string& Section, const std::string& Key, const std::string& Value) override
    {
        FIni.WriteString(Section, Key, Value);
    }
    std::string Text() const { return FIni.Text(); }

private:
    TMemIniFile FIni;
};

#ifdef _WIN32
#include "forms/ini_files.h"

class TIniSettingsStore : public TSettingsStore {
public:
    explicit TIniSettingsStore(const std::string& FileName) : FIni(FileName) {}
    std::string ReadString(const std::string& Section, const std::string& Key,
                           const std::string& Default) const override
    {
        return FIni.ReadString(Section, Key, Default);
    }
    void WriteString(const std::string& Section, const std::string& Key, const std::string& Value) override
    {
        FIni.WriteString(Section, Key, Value);
    }

private:
    TIniFile FIni;
};
#endif
