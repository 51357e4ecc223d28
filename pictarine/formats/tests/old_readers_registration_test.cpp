// Every reader of the older formats is registered for its extensions and
// removed again with the others.
#include "formats/autodesk_reader.h"
#include "formats/cut_reader.h"
#include "formats/gif_reader.h"
#include "formats/pcd_reader.h"
#include "formats/pcx_reader.h"
#include "formats/ppm_reader.h"
#include "formats/psd_reader.h"
#include "formats/rla_reader.h"
#include "formats/sgi_reader.h"
#include "formats/targa_reader.h"
#include "formats/tiff_reader.h"

#include "forms/picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Checks the registry against a fixed table of extensions and classes: after registering, each
// listed extension must give its class and description, and after unregistering it must give none.
// The registry is shared by the whole program, so the test pairs each registration with a removal
// and leaves none of these readers behind.
std::map<std::string, TGraphicClass> Expected()
{
    const TGraphicClass targa = GraphicClassOf<TTargaGraphic>(), pcx = GraphicClassOf<TPCXGraphic>(),
                        psd = GraphicClassOf<TPSDGraphic>(), ppm = GraphicClassOf<TPPMGraphic>(),
                        sgi = GraphicClassOf<TSGIGraphic>();
    return {{"win", targa}, {"vst", targa}, {"vda", targa}, {"icb", targa}, {"tga", targa},
            {"scr", pcx},   {"pcx", pcx},   {"pcc", pcx},   {"psd", psd},   {"pdd", psd},
            {"gif", GraphicClassOf<TGifGraphic>()},          {"ppm", ppm},   {"pgm", ppm},
            {"pbm", ppm},   {"pcd", GraphicClassOf<TPCDGraphic>()},         {"sgi", sgi},
            {"bw", sgi},    {"rgba", sgi},  {"rgb", sgi},
            {"pic", GraphicClassOf<TAutodeskGraphic>()},    {"cel", GraphicClassOf<TAutodeskGraphic>()},
            {"rpf", GraphicClassOf<TRLAGraphic>()},         {"rla", GraphicClassOf<TRLAGraphic>()},
            {"cut", GraphicClassOf<TCUTGraphic>()}};
}

TEST(OldReadersRegistration, EveryExtensionResolvesToItsReader)
{
    const auto expected = Expected();
    RegisterReaderFormats();
    int rows = 0;
    for (const auto& r : ReaderRegistrations()) {
        const auto it = expected.find(r.Extension);
        // The registry may hold extensions that the table does not list; they are passed over.
        if (it == expected.end())
            continue;
        ++rows;
        SCOPED_TRACE(r.Extension);
        EXPECT_EQ(r.Class, it->second);
        EXPECT_EQ(TPicture::GraphicClassForExtension(r.Extension), it->second);
        EXPECT_EQ(TPicture::DescriptionForExtension(r.Extension), r.Description);
    }
    // Without this count a missing registration would go unnoticed, since the loop visits only
    // what is registered. The table has 24 keys, so a duplicate row would also show.
    EXPECT_EQ(rows, 24);
    UnregisterReaderFormats();
    for (const auto& e : expected)
        EXPECT_EQ(TPicture::GraphicClassForExtension(e.first), nullptr) << e.first;
    // A second round shows that registering works again after a removal, and that upper case finds
    // the extension registered as "cut".
    RegisterReaderFormats();
    EXPECT_EQ(TPicture::GraphicClassForExtension("CUT"), GraphicClassOf<TCUTGraphic>());
    UnregisterReaderFormats();
}

} // namespace
