// The remaining controls of the library, by the class names layouts use.
#include "forms/ext_controls_win.h"

#include "forms/layout_reader.h"

void RegisterExtControls()
{
    RegisterClass<TImageList>("TImageList");
    RegisterClass<TSplitter>("TSplitter");
    RegisterClass<TImage>("TImage");
    RegisterClass<TSpeedButton>("TSpeedButton");
    RegisterClass<TRadioGroup>("TRadioGroup");
    RegisterClass<TCoolBar>("TCoolBar");
    RegisterClass<TToolBar>("TToolBar");
    RegisterClass<TToolButton>("TToolButton");
}
