// TfrmTool: what the twenty-one effect dialogs share. A dialog opens on its
// start values with OK disabled, sends its request, and enables OK when the
// editor reports that the run for its newest values has ended; OK applies the
// preview, and every close cancels what was not applied.
#pragma once

#include "tools/tool_target.h"
#include "tools/tool_values.h"

#include "forms/com_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

#include <string>
#include <vector>

class TfrmTool : public TForm {
public:
    // Where every dialog sends its requests: the editor window's adapter,
    // or a test's recorder. Not owned.
    static TToolTarget* Target;

    // ---- stored layout, in every dialog
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;

protected:
    explicit TfrmTool(TComponent* Owner);

    // Binds OK, Cancel and the form's own events, then builds the form from
    // the layout resource Name. Scroll handlers named in Scrolls go to
    // ScrollBarScroll.
    void LoadToolLayout(const std::string& Name, TLayoutBinding& Binding, const std::vector<std::string>& Scrolls);
    // After loading: a scroll bar, its value label and the label's prefix;
    // the layout's position is the bar's start value.
    void AddScrollBar(TScrollBar* Bar, TLabel* Label, const std::string& Prefix);
    // The dialogs of one "Level " bar: loads the layout Name with its bar
    // sbLevel and label lbLevel, and adds the bar.
    void LoadLevelLayout(const std::string& Name, TScrollBar*& Level, TLabel*& LevelLabel);
    static int32_t Pos(TScrollBar* Bar) { return Bar->Position(); }

    // Disables OK until the run ends, then sends the request.
    void Send();
    // While a show puts the controls back: the clicks that setting them
    // fires send nothing.
    bool Resetting() const { return FResetting; }

    // ---- overridables
    // Puts the controls other than the scroll bars back to their start.
    virtual void ResetValues() {}
    // The request with the controls' current values.
    virtual void SendValues() = 0;
    // What a show sends; by default the request with the start values.
    virtual void SendStart() { SendValues(); }
    virtual bool SendsOnShow() const { return true; }

private:
    struct TValueBar {
        TScrollBar* Bar; // owned by the form as a component
        TLabel* Label;   // owned by the form as a component
        TToolScrollValue Value;
    };

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void ToolProcessed(TObject* Sender);

    std::vector<TValueBar> FBars;
    bool FResetting = false;
};
