// The digests that start-up expects of the checked material programs match
// the shipped files: a program edited without its digest fails here.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "md5.hpp"
#include "programDigests.hpp"

namespace {

TEST(ProgramDigests, EachCheckedProgramHasTheDigestOfItsShippedFile) {
    std::set<std::string> paths;
    for (const ProgramDigest& program : programDigests) {
        SCOPED_TRACE(program.path);
        paths.insert(program.path);
        // Table paths start with "shaders/", whose 8 characters are skipped here:
        // "shaders/displace.fp" leaves "displace.fp", appended directly to the source folder,
        // which must therefore end in a separator.
        std::string file = std::string(ORRERY_SHADER_SOURCES) + (program.path + std::string("shaders/").size());
        FILE* in = std::fopen(file.c_str(), "rb");
        // A file that cannot be opened ends the whole test here, so no null stream reaches the
        // digest.
        ASSERT_NE(in, nullptr);
        MD5 digest(in);
        // The caller owns the returned text; the array form of unique_ptr releases it with
        // delete[].
        std::unique_ptr<char[]> hex(digest.hex_digest());
        EXPECT_EQ(std::string(hex.get()), program.digest);
    }
    // The loop alone would pass with an entry missing from the table; this catches dropped or
    // added paths, though the set hides order and duplicates.
    EXPECT_EQ(paths,
              (std::set<std::string>{"shaders/displace.fp", "shaders/displace_hardware.vp", "shaders/displace_spec.fp",
                                     "shaders/displace_spec_bump.fp", "shaders/displace_spec_bump_hardware.vp",
                                     "shaders/envelope.vp", "shaders/water_spec_fresnel.fp",
                                     "shaders/water_spec_fresnel_hardware.vp"}));
}

}  // namespace
