// Stored layouts: parsing every value kind, building components through the
// registry with members and handlers bound by name, and loud failures naming
// the layout, the line and the unknown name.
#include "forms/layout_reader.h"

#include <gtest/gtest.h>

namespace {

// A component with one property of each kind, standing in for controls.
class TProbe : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TProbe"; }

    // The initial values are chosen so that a property the layout never sets can be told from one
    // it does. Align starts at -1 because its first listed name, alNone, is stored as 0.
    int64_t Width = 0;
    bool Flag = false;
    std::string Caption;
    TColor Color = clNone;
    int Align = -1;
    uint32_t Style = 0;
    std::vector<std::string> Lines;
    std::vector<std::pair<int64_t, std::string>> Panels;
    TProbe* Buddy = nullptr;
    TNotifyEvent OnClick;
    TComponent* Parent = nullptr;
    // Shared by every probe and null except while one test collects names, so Loaded() checks it
    // before use.
    static std::vector<std::string>* LoadLog;
    bool LoadingDuringSet = false;

    // Each branch turns one stored name into a field through the reader, which checks the value's
    // kind. Names not matched here, such as Tag in the sample layout or the misspelt Heigth, go on
    // to TComponent.
    bool ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R) override
    {
        // Sampled again at each property, so it ends up with the state during the last one read.
        LoadingDuringSet = Loading();
        // Enum gives the position in the list, so alClient becomes 3. Set gives one bit per
        // position, so fsBold with fsUnderline becomes 0b101. Reference takes a callback instead
        // of returning a pointer, because the component named may be stored further down and not
        // exist yet.
        if (Name == "Width") Width = R.Integer(V);
        else if (Name == "Flag") Flag = R.Boolean(V);
        else if (Name == "Caption") Caption = R.String(V);
        else if (Name == "Color") Color = R.Color(V);
        else if (Name == "Align") Align = R.Enum(V, {"alNone", "alTop", "alBottom", "alClient"});
        else if (Name == "Font.Style") Style = R.Set(V, {"fsBold", "fsItalic", "fsUnderline"});
        else if (Name == "Lines.Strings") Lines = R.Strings(V);
        else if (Name == "Buddy") R.Reference<TProbe>(V, [this](TProbe* p) { Buddy = p; });
        else if (Name == "OnClick") R.Event(V, OnClick);
        else if (Name == "Panels") {
            // The kind is checked before the entries are walked, so that a plain value given for
            // Panels is reported and not taken for an empty collection.
            if (V.Kind != TLayoutValue::Kind::Collection) R.Fail("collection expected");
            for (const TLayoutItem& item : V.Entries) {
                // A fresh pair for each item: one that leaves out a property keeps 0 or an empty
                // text, as the second sample item does for Text.
                std::pair<int64_t, std::string> p;
                for (const TLayoutProperty& ip : item.Properties) {
                    // Items are not components, so their property names are checked here, and an
                    // unknown one is reported at its own line.
                    if (ip.Name == "Width") p.first = R.Integer(ip.Value);
                    else if (ip.Name == "Text") p.second = R.String(ip.Value);
                    else R.FailAt(ip.Line, "unknown property '" + ip.Name + "'");
                }
                Panels.push_back(p);
            }
        } else return TComponent::ReadProperty(Name, V, R);
        return true;
    }
    // The parent follows the nesting in the layout, while the owner is the form: btnGo has pnlTop
    // as parent but frmProbe as owner.
    bool SetParentComponent(TComponent* P) override
    {
        Parent = P;
        return true;
    }
    void Loaded() override
    {
        TComponent::Loaded();
        if (LoadLog) LoadLog->push_back(Name());
    }
};

std::vector<std::string>* TProbe::LoadLog = nullptr;

// The root is itself a probe, so its own stored properties take the same ReadProperty path as
// those of its children.
class TfrmProbe : public TProbe {
public:
    using TProbe::TProbe;
    const char* ClassName() const override { return "TfrmProbe"; }
    TProbe* pnlTop = nullptr;
    int clicks = 0;
    TObject* lastSender = nullptr;
    void ButtonClick(TObject* Sender)
    {
        ++clicks;
        lastSender = Sender;
    }
    // Its int parameter does not fit TNotifyEvent, which the "handler of another kind" case relies
    // on.
    void WrongKind(int) {}

    // Binds the names the layout may use to this object's member and methods, then loads into this
    // object instead of creating a root. The text is parsed in full before Read starts, so a
    // syntax error leaves the form untouched.
    void Load(const std::string& text, bool bindWrong = false)
    {
        TLayoutBinding b;
        b.Field("pnlTop", pnlTop);
        b.Event("ButtonClick", this, &TfrmProbe::ButtonClick);
        if (bindWrong)
            b.Event("WrongKind", this, &TfrmProbe::WrongKind);
        TLayoutReader r("TFRMPROBE", this, b);
        r.Read(ParseLayout(text, "TFRMPROBE"));
    }
};

// Runs during static initialisation, so the class name is known before the first test. TfrmProbe
// needs no entry, as the tests construct the root themselves.
struct Registrar {
    Registrar() { RegisterClass<TProbe>("TProbe"); }
} registrar;

// Covers the notation as well as the kinds: a doubled quote stands for one, # gives a character by
// its code, + joins pieces and $ starts a hexadecimal number. Buddy names btnGo before that object
// appears, which forces a late lookup.
const char* kFull = R"(object frmProbe: TfrmProbe
  Caption = 'It''s ' + #39'quoted'#39 + #13#10'two'
  Width = $1F
  Color = clBtnFace
  object pnlTop: TProbe
    Align = alClient
    Flag = True
    Color = 14216428
    Font.Style = [fsBold, fsUnderline]
    Lines.Strings = (
      'first'
      'second')
    Panels = <
      item
        Width = 50
        Text = 'a'
      end
      item
        Width = -1
      end>
    Buddy = btnGo
    object btnGo: TProbe
      Width = 75
      OnClick = ButtonClick
      Tag = 7
    end
  end
end
)";

TEST(Layout, LoadsEveryPropertyKind)
{
    TfrmProbe form(nullptr);
    form.Load(kFull);

    EXPECT_EQ(form.Name(), "frmProbe");
    EXPECT_EQ(form.Caption, "It's 'quoted'\r\ntwo");
    EXPECT_EQ(form.Width, 31);
    EXPECT_EQ(form.Color, clBtnFace);
    ASSERT_NE(form.pnlTop, nullptr);
    TProbe& p = *form.pnlTop;
    EXPECT_EQ(p.Align, 3);
    EXPECT_TRUE(p.Flag);
    // 14216428 in decimal is 0xD8ECEC.
    EXPECT_EQ(p.Color, 0xD8ECEC);
    EXPECT_EQ(p.Style, 0b101u);
    EXPECT_EQ(p.Lines, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(p.Panels.size(), 2u);
    EXPECT_EQ(p.Panels[0], (std::pair<int64_t, std::string>{50, "a"}));
    EXPECT_EQ(p.Panels[1].first, -1);
    EXPECT_EQ(p.Parent, &form);
    EXPECT_TRUE(p.LoadingDuringSet);
    EXPECT_FALSE(p.Loading());

    auto* go = dynamic_cast<TProbe*>(form.FindComponent("btnGo"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(p.Buddy, go); // a reference to a component stored after it
    EXPECT_EQ(go->Parent, &p);
    EXPECT_EQ(go->Tag, 7);
    EXPECT_EQ(go->Owner(), &form);
    ASSERT_TRUE(go->OnClick);
    // Fired by hand to show that the handler was bound to this very form and passes the sender on.
    go->OnClick(go);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.lastSender, go);
}

TEST(Layout, LoadedRunsInCreationOrderAfterTheTree)
{
    std::vector<std::string> log;
    TProbe::LoadLog = &log;
    {
        TfrmProbe form(nullptr);
        form.Load(kFull);
    }
    // Cleared before the local log goes out of scope, or probes loaded by later tests would write
    // to a dead vector.
    TProbe::LoadLog = nullptr;
    // Children in creation order, the root last.
    EXPECT_EQ(log, (std::vector<std::string>{"pnlTop", "btnGo", "frmProbe"}));
}

struct FailCase {
    const char* label;
    const char* text;
    const char* message;
};

class LayoutFailure : public ::testing::TestWithParam<FailCase> {};

TEST_P(LayoutFailure, FailsLoudlyNamingLayoutLineAndName)
{
    const FailCase& c = GetParam();
    TfrmProbe form(nullptr);
    try {
        // WrongKind is bound in each case, so using it fails on its signature and not as an
        // unknown name.
        form.Load(c.text, true);
        FAIL() << "no error";
    } catch (const ELayoutError& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
}

// Lines count from 1 and include blank ones: Heigth follows an empty third line and is reported at
// 4. Messages that start with "Layout" come from the reader, the others from the parser. A case
// has to fail at its intended fault first: "wrong kind" also lacks pnlTop, but its bad Width is
// reported before the missing member.
const FailCase kFailures[] = {
    {"unknown class", "object frmProbe: TfrmProbe\n  object pnlTop: TNoSuch\n  end\nend",
     "Layout TFRMPROBE, line 2: unknown class 'TNoSuch' of component 'pnlTop'"},
    {"unknown property", "object frmProbe: TfrmProbe\n  object pnlTop: TProbe\n\n    Heigth = 3\n  end\nend",
     "Layout TFRMPROBE, line 4: unknown property 'Heigth' of 'pnlTop' (TProbe)"},
    {"unknown handler", "object frmProbe: TfrmProbe\n  object pnlTop: TProbe\n    OnClick = NoSuchClick\n  end\nend",
     "Layout TFRMPROBE, line 3: unknown handler 'NoSuchClick'"},
    {"handler of another kind", "object frmProbe: TfrmProbe\n  object pnlTop: TProbe\n    OnClick = WrongKind\n  end\nend",
     "Layout TFRMPROBE, line 3: handler 'WrongKind' does not fit the event"},
    {"unknown reference", "object frmProbe: TfrmProbe\n  object pnlTop: TProbe\n    Buddy = nobody\n  end\nend",
     "Layout TFRMPROBE, line 3: unknown component 'nobody'"},
    {"member without component", "object frmProbe: TfrmProbe\n  Width = 1\nend",
     "Layout TFRMPROBE, line 1: no component 'pnlTop' for the form's member"},
    {"unknown enum", "object frmProbe: TfrmProbe\n  object pnlTop: TProbe\n    Align = alMiddle\n  end\nend",
     "Layout TFRMPROBE, line 3: unknown value 'alMiddle'"},
    {"wrong kind", "object frmProbe: TfrmProbe\n  Width = 'wide'\nend",
     "Layout TFRMPROBE, line 2: integer expected"},
    {"root of another class", "object frmProbe: TfrmOther\nend",
     "Layout TFRMPROBE, line 1: layout of class 'TfrmOther' loaded into a TfrmProbe"},
    {"duplicate name", "object frmProbe: TfrmProbe\n  object pnlTop: TProbe\n  end\n  object pnlTop: TProbe\n  end\nend",
     "Layout TFRMPROBE, line 4: a component named 'pnlTop' already exists"},
    {"unclosed string", "object frmProbe: TfrmProbe\n  Caption = 'abc\nend",
     "TFRMPROBE, line 2: string not closed"},
    {"missing end", "object frmProbe: TfrmProbe\n  Width = 1\n",
     "TFRMPROBE, line 3: 'end' missing for object 'frmProbe'"},
    {"trailing text", "object frmProbe: TfrmProbe\nend\nend",
     "TFRMPROBE, line 3: text after the last 'end'"},
    {"bad character code", "object frmProbe: TfrmProbe\n  Caption = #999\nend",
     "TFRMPROBE, line 2: character code above 255"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutFailure, ::testing::ValuesIn(kFailures),
    [](const ::testing::TestParamInfo<FailCase>& i) {
        std::string n = i.param.label;
        // Test names may hold only letters, digits and underscores, so "unknown class" becomes
        // unknown_class. Labels must stay distinct after this change.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Layout, DeepNestingIsRefusedNotOverflowed)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "object a" + std::to_string(i) + ": TProbe\n";
    // Every object gets its end, which leaves the depth of 200 as the only reason to refuse the
    // text.
    for (int i = 0; i < 200; ++i)
        text += "end\n";
    EXPECT_THROW(ParseLayout(text, "DEEP"), ELayoutError);
}

TEST(Components, OwnerFreesInReverseAndNotifiesReferences)
{
    std::vector<std::string> gone;
    struct TWatch : TComponent {
        using TComponent::TComponent;
        std::vector<std::string>* log = nullptr;
        // Logs the name at destruction, which shows both that a component was freed and when.
        ~TWatch() override { if (log) log->push_back(Name()); }
        TComponent* watched = nullptr;
        void Notification(TComponent* C, TOperation Op) override
        {
            // Drops the pointer as soon as the watched component goes, since it would dangle
            // afterwards.
            if (Op == TOperation::opRemove && C == watched) watched = nullptr;
            TComponent::Notification(C, Op);
        }
    };
    auto* owner = new TComponent(nullptr);
    auto* a = new TWatch(owner);
    a->SetName("a");
    a->log = &gone;
    auto* b = new TWatch(owner);
    b->SetName("b");
    b->log = &gone;
    b->watched = a;
    // Asks for the opRemove notice that clears b->watched when a is deleted below.
    b->FreeNotification(a);
    EXPECT_THROW(b->SetName("A"), EComponentError); // names are unique without regard to case
    delete a;
    EXPECT_EQ(b->watched, nullptr);
    // The deleted component has left its owner's list, so deleting the owner frees only b and does
    // not touch a twice.
    EXPECT_EQ(owner->ComponentCount(), 1);
    delete owner;
    EXPECT_EQ(gone, (std::vector<std::string>{"a", "b"}));
}

} // namespace
