#include "platform/foundation/DevelopmentCertificate.hpp"

#include "platform/foundation/DevelopmentCertificateOverride.hpp"
#include "tests/support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace foundation {
namespace {

using testsupport::ScratchDirectory;

constexpr const char* pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";

// The variable is read once per process, so each case runs in a process of its own.
TEST(DevelopmentCertificateDeathTest, TheVariableNamesAReadableCertificateOrStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child processes run this test again up to their statement and end without cleaning up,
    // so only this process makes the files; the children find them through the environment.
    std::optional<ScratchDirectory> made;
    const char* given = std::getenv("KESTROVA_TEST_CERTIFICATE_FILES");
    const std::filesystem::path directory = given != nullptr ? std::filesystem::path(given) : made.emplace().path();
    if (made) {
        made->write("dev.pem", pem);
        made->write("key.pem", "-----BEGIN PRIVATE KEY-----\n");
        setenv("KESTROVA_TEST_CERTIFICATE_FILES", directory.c_str(), 1);
    }
    const auto certificate = (directory / "dev.pem").string();
    const auto key = (directory / "key.pem").string();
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
    struct Case {
        std::string path;
        std::string message;
    };
    for (const auto& c : {Case{missing, "\", which cannot be read: No such file or directory"},
                          Case{key, "\", which holds no PEM certificate"},
                          Case{directory.string(), "\", which is no file"}}) {
        EXPECT_EXIT(
            {
                setenv("KESTROVA_DEV_CERTIFICATE", c.path.c_str(), 1);
                (void)DevelopmentCertificate::path();
            },
            testing::ExitedWithCode(EXIT_FAILURE),
            "kestrova: KESTROVA_DEV_CERTIFICATE is set to \"" + c.path + ".*" + c.message)
            << c.path;
    }
    if (made) {
        unsetenv("KESTROVA_TEST_CERTIFICATE_FILES");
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
