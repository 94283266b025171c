/*
 * Checks what a kernel-information component reports when it is made directly in the test program.
 * It must give fixed identity texts and standard menu names by index, where null and empty texts
 * are told apart. It must offer no extension menus and return a fresh icon picture on each call.
 * Its server path must be the folder of the module that holds its code.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/module.h"
#include "shell/public_classes.h"

namespace {

using platform::Text;

class KernelInformationTest : public ::testing::Test {
protected:
    platform::Ref<host::IKernelInformation> info = platform::make<dd::KernelInformation>();
};

TEST_F(KernelInformationTest, IdentityTexts) {
    EXPECT_EQ(info->ManufacturerName(), "Velmora+Tarvik");
    EXPECT_EQ(info->DeviceName(), "Fluvant / 83 / V1.02.0x");
    EXPECT_EQ(info->DeviceDescription(), "Flow (Coriolis - Mass)");
    EXPECT_EQ(info->ServerName(), "XLQVTN_D11510201A.dll");
    EXPECT_EQ(info->ServerName().size(), 21u);
    // The version text keeps its leading space.
    EXPECT_EQ(info->GetLocalVersion(), " 1.4.188.39");
    Text help = info->ExternalHelpFile();
    // The help file must be an empty text, not a null one.
    EXPECT_TRUE(help.empty() && !help.isNull());
}

TEST_F(KernelInformationTest, StdMenuEntryTellsNoTextFromEmptyText) {
    // std::nullopt: no text at all (null).
    const std::pair<int32_t, std::optional<const char*>> table[] = {
        {-1, std::nullopt},
        {0, std::nullopt},
        {1, "UPLOAD_MENU_DTM"},
        {2, "menu_Print_Offline"},
        {3, "menu_Print_Online"},
        {4, "menuObserveTrend"},
        {5, "menuObserveTrend"},
        {6, "__XLQ__status_display"},
        {7, ""},
        {8, ""},
        {9, ""},
        {10, ""},
        {11, "menu_Simulation"},
        {12, "__XLQ__connection_menu"},
        {13, std::nullopt},
        {std::numeric_limits<int32_t>::min(), std::nullopt},
    };
    // A nullopt row needs a null result, and any other row a non-null text equal to it. So ids 7
    // to 10 must give empty but non-null texts, while -1, 0, 13 and INT32_MIN must give null.
    for (const auto& [id, expected] : table) {
        Text got = info->StdMenuEntry(id);
        EXPECT_EQ(got.isNull(), !expected.has_value()) << id;
        if (expected) {
            EXPECT_EQ(got, *expected) << id;
        }
    }
}

TEST_F(KernelInformationTest, NoExtensionMenus) {
    // Extension menu entries are null for negative, zero, small and large indexes alike.
    for (int32_t index : {-1, 0, 1, 100}) EXPECT_TRUE(info->ExtMenuEntry(index).isNull()) << index;
    int32_t application = 7;
    Text name("name");
    Text description = Text::null();
    // The out-parameters start at values a call could not produce by accident, so the checks below
    // show that GetExtMenuDescription leaves all three untouched.
    info->GetExtMenuDescription(0, application, name, description);
    EXPECT_EQ(application, 7);
    EXPECT_EQ(name, "name");
    EXPECT_TRUE(description.isNull());
}

TEST_F(KernelInformationTest, IconsAreNewPicturesOfTheirSize) {
    using Icon = platform::Ref<platform::IPictureDisp> (host::IKernelInformation::*)();
    const std::pair<Icon, int32_t> icons[] = {{&host::IKernelInformation::ManufacturerIcon, 32},
                                               {&host::IKernelInformation::DeviceIcon, 48}};
    // Each icon getter is called twice through its member pointer. The two results must be
    // distinct objects with equal pixels. At 24 bits per pixel, that is 32×32×3 = 3072 bytes for
    // the manufacturer icon and 48×48×3 = 6912 for the device icon.
    for (auto [icon, size] : icons) {
        auto first = ((*info).*icon)();
        auto second = ((*info).*icon)();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
        for (const auto& picture : {first, second}) {
            EXPECT_EQ(picture->Width(), size);
            EXPECT_EQ(picture->Height(), size);
            EXPECT_EQ(picture->BitsPerPixel(), 24);
            EXPECT_EQ(picture->Pixels().size(), size_t(size * size * 3));
        }
        EXPECT_EQ(first->Pixels(), second->Pixels());
    }
}

TEST_F(KernelInformationTest, ServerPathIsTheFolderOfTheModuleHoldingTheComponent) {
    // Linked into this test, the component lives in the test program.
    static const int here = 0;
    EXPECT_EQ(info->ServerPath(), platform::moduleFolder(&here));
}

}  // namespace
