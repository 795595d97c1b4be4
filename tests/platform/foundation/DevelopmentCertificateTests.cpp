#include "platform/foundation/DevelopmentCertificate.hpp"

#include "platform/foundation/DevelopmentCertificateOverride.hpp"
#include "tests/support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace foundation {
namespace {

using testsupport::ScratchDirectory;

constexpr const char* pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";

// The variable is read once per process, so each case runs in a process of its own.
TEST(DevelopmentCertificateDeathTest, TheVariableNamesAReadableCertificateOrStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDirectory directory;
    const auto certificate = directory.write("dev.pem", pem).string();
    const auto key = directory.write("key.pem", "-----BEGIN PRIVATE KEY-----\n").string();
    const auto missing = (directory / "missing.pem").string();
    EXPECT_EXIT(
        {
            unsetenv("KESTROVA_DEV_CERTIFICATE");
            std::_Exit(DevelopmentCertificate::path() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            setenv("KESTROVA_DEV_CERTIFICATE", certificate.c_str(), 1);
            std::_Exit(DevelopmentCertificate::path() == certificate ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The re-run child makes a scratch directory of its own, so the message is matched after the
    // directory's name.
    struct Case {
        std::string path;
        std::string message;
    };
    for (const auto& c : {Case{missing, "missing.pem\", which cannot be read: No such file or directory"},
                          Case{key, "key.pem\", which holds no PEM certificate"},
                          Case{directory.path().string(), "\", which is no file"}}) {
        EXPECT_EXIT(
            {
                setenv("KESTROVA_DEV_CERTIFICATE", c.path.c_str(), 1);
                (void)DevelopmentCertificate::path();
            },
            testing::ExitedWithCode(EXIT_FAILURE), "kestrova: KESTROVA_DEV_CERTIFICATE is set to \".*" + c.message)
            << c.path;
    }
}

TEST(DevelopmentCertificate, AnOverrideComesFirst) {
    ScratchDirectory directory;
    const auto certificate = directory.write("dev.pem", pem).string();
    const auto before = DevelopmentCertificate::path();
    {
        const DevelopmentCertificateOverride chosen(certificate);
        EXPECT_EQ(DevelopmentCertificate::path(), certificate);
    }
    EXPECT_EQ(DevelopmentCertificate::path(), before);
}

}  // namespace
}  // namespace foundation
