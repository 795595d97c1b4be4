#include "platform/runtime/foundation/core/DevelopmentCertificate.hpp"

#include "platform/runtime/foundation/core/DevelopmentCertificateOverride.hpp"
#include "platform/runtime/foundation/core/internal/CertificateFields.hpp"
#include "tests/support/ScratchDirectory.hpp"
#include "tests/support/TLSIdentity.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
namespace {

using testsupport::ScratchDirectory;
using testsupport::TLSIdentity;

// What the stand-in makes: a leaf for the service's names that signs itself.
TLSIdentity::Options leafOptions() {
    return {.alternativeNames = "DNS:kestrova.localhost,DNS:beta.kestrova.localhost,DNS:api.kestrova.localhost"};
}

TLSIdentity::Options authorityOptions() {
    return {.alternativeNames = "DNS:Test authority", .basicConstraints = "critical,CA:TRUE",
            .keyUsage = "critical,keyCertSign,cRLSign"};
}

std::string derOf(X509* certificate) {
    unsigned char* bytes = nullptr;
    const int length = i2d_X509(certificate, &bytes);
    std::string der(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    OPENSSL_free(bytes);
    return der;
}

// libcurl's pin of the certificate's key, as OpenSSL computes it.
std::string pinOf(X509* certificate) {
    unsigned char* key = nullptr;
    const int length = i2d_PUBKEY(X509_get0_pubkey(certificate), &key);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(key, static_cast<std::size_t>(length), digest, &digestLength, EVP_sha256(), nullptr);
    OPENSSL_free(key);
    unsigned char base64[4 * EVP_MAX_MD_SIZE];
    const int written = EVP_EncodeBlock(base64, digest, static_cast<int>(digestLength));
    return "sha256//" + std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(written));
}

// The variable is read once per process, so each case runs in a process of its own.
TEST(DevelopmentCertificateDeathTest, TheVariableNamesOneLeafCertificateOrStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child processes run this test again up to their statement and end without cleaning up,
    // so only this process makes the files; the children find them through the environment.
    std::optional<ScratchDirectory> made;
    const char* given = std::getenv("KESTROVA_TEST_CERTIFICATE_FILES");
    const std::filesystem::path directory = given != nullptr ? std::filesystem::path(given) : made.emplace().path();
    if (made) {
        const TLSIdentity leaf(leafOptions());
        const TLSIdentity authority(authorityOptions());
        const TLSIdentity signedLeaf({.alternativeNames = "DNS:kestrova.localhost", .issuer = &authority});
        made->write("leaf.pem", leaf.pem());
        made->write("authority.pem", authority.pem());
        made->write("chain.pem", signedLeaf.pem() + authority.pem());
        made->write("damaged.pem", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
        made->write("key.pem", "-----BEGIN PRIVATE KEY-----\n");
        setenv("KESTROVA_TEST_CERTIFICATE_FILES", directory.c_str(), 1);
    }
    const auto leaf = (directory / "leaf.pem").string();
    EXPECT_EXIT(
        {
            unsetenv("KESTROVA_DEV_CERTIFICATE");
            std::_Exit(DevelopmentCertificate::current() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
    // Trusted for the hosts the process names, and for none before it names them.
    EXPECT_EXIT(
        {
            setenv("KESTROVA_DEV_CERTIFICATE", leaf.c_str(), 1);
            const auto unnamed = DevelopmentCertificate::current();
            DevelopmentCertificate::limitToHosts({"api.kestrova.localhost"});
            const auto named = DevelopmentCertificate::current();
            std::_Exit(unnamed && unnamed->path() == leaf && unnamed->hosts().empty() && named &&
                               named->hosts() == std::vector<std::string>{"api.kestrova.localhost"}
                           ? 0
                           : 1);
        },
        testing::ExitedWithCode(0), "");
    struct Case {
        std::string file;
        std::string message;
    };
    for (const auto& c : {
             Case{"missing.pem", "which cannot be read: No such file or directory"},
             Case{"key.pem", "which holds no PEM certificate"},
             Case{"damaged.pem", "which holds a certificate that cannot be read"},
             Case{"", "which is no file"},
             Case{"authority.pem", "which holds the certificate of an authority \\(CA:TRUE\\)"},
             Case{"chain.pem", "which holds 2 certificates; it must hold the development server's certificate alone"},
         }) {
        const auto path = (directory / c.file).string();
        EXPECT_EXIT(
            {
                setenv("KESTROVA_DEV_CERTIFICATE", path.c_str(), 1);
                (void)DevelopmentCertificate::current();
            },
            testing::ExitedWithCode(EXIT_FAILURE),
            "kestrova: KESTROVA_DEV_CERTIFICATE is set to \"" + path + "\", " + c.message)
            << c.file;
    }
    if (made) {
        unsetenv("KESTROVA_TEST_CERTIFICATE_FILES");
    }
}

TEST(DevelopmentCertificate, AnOverrideComesFirstWithItsHosts) {
    ScratchDirectory directory;
    const TLSIdentity leaf(leafOptions());
    const auto path = directory.write("leaf.pem", leaf.pem()).string();
    const auto before = DevelopmentCertificate::current();
    {
        const DevelopmentCertificateOverride chosen(path, {"kestrova.localhost", "api.kestrova.localhost"});
        const auto certificate = DevelopmentCertificate::current();
        ASSERT_TRUE(certificate);
        EXPECT_EQ(certificate->path(), path);
        EXPECT_EQ(certificate->pem(), leaf.pem());
        EXPECT_EQ(certificate->publicKeyPin(), pinOf(leaf.certificate()));
        for (const auto& [host, trusted] : std::vector<std::pair<std::string, bool>>{
                 {"api.kestrova.localhost", true},
                 {"API.Kestrova.LOCALHOST", true},
                 {"kestrova.localhost", true},
                 // Named by the certificate, but none of its hosts.
                 {"beta.kestrova.localhost", false},
                 {"api.kestrova.localhost.", false},
                 {"x.api.kestrova.localhost", false},
                 {"api.kestrova.localhos", false},
                 {"", false}}) {
            EXPECT_EQ(certificate->isTrustedFor(host), trusted) << host;
        }
    }
    EXPECT_EQ(DevelopmentCertificate::current().has_value(), before.has_value());
}

TEST(CertificateFields, TellTheKeyAndWhetherTheCertificateIsAnAuthority) {
    const TLSIdentity authority(authorityOptions());
    struct Case {
        std::string label;
        TLSIdentity::Options options;
        bool isAuthority;
    };
    for (const auto& c : {
             Case{"a leaf that says CA:FALSE", leafOptions(), false},
             Case{"an authority", authorityOptions(), true},
             Case{"an authority whose constraint is not critical", {.basicConstraints = "CA:TRUE,pathlen:0"}, true},
             Case{"a leaf its authority signed", {.alternativeNames = "DNS:a.localhost", .issuer = &authority}, false},
             Case{"no extensions at all", {.basicConstraints = "", .keyUsage = ""}, false},
         }) {
        const TLSIdentity identity(c.options);
        const auto der = derOf(identity.certificate());
        const auto fields = CertificateFields::read(der);
        ASSERT_TRUE(fields) << c.label;
        EXPECT_EQ(fields->isAuthority, c.isAuthority) << c.label;
        unsigned char* key = nullptr;
        const int length = i2d_PUBKEY(X509_get0_pubkey(identity.certificate()), &key);
        EXPECT_EQ(fields->subjectPublicKeyInfo,
                  std::string_view(reinterpret_cast<const char*>(key), static_cast<std::size_t>(length)))
            << c.label;
        OPENSSL_free(key);
    }
}

TEST(CertificateFields, ReadNothingFromBytesCutShortOrFollowedByMore) {
    const TLSIdentity leaf(leafOptions());
    const auto der = derOf(leaf.certificate());
    for (std::size_t length = 0; length < der.size(); ++length) {
        EXPECT_FALSE(CertificateFields::read(std::string_view(der).substr(0, length))) << length;
    }
    EXPECT_FALSE(CertificateFields::read(der + '\0'));
}

}  // namespace
}  // namespace foundation
