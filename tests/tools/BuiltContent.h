#pragma once

#include "Archive.h"
#include "DataFileReader.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

// The archive of the normal build, read once for all tests that look inside it.
struct BuiltContent {
    std::map<std::string, Bytes> entries;
    DataFileLists lists;

    static const BuiltContent& get()
    {
        static const BuiltContent content = [] {
            BuiltContent c;
            c.entries = Archive::read(archivePath());
            c.lists = DataFileReader::read(c.entries.at("datfile"));
            return c;
        }();
        return content;
    }

    static std::string archivePath() { return std::string(SPRONGLE_BUILD_DIR) + "/SprongleRes.zip"; }
    static std::string packDir() { return SPRONGLE_BUILD_DIR; }

    // Runs the builder into `outDir` with the build's translations; true when it succeeded.
    static bool build(const std::filesystem::path& outDir, const std::string& contentDir = SPRONGLE_CONTENT_DIR)
    {
        std::filesystem::remove_all(outDir);
        const std::string command = std::string("'") + SPRONGLE_CONTENT_BUILDER + "' '" + contentDir + "' '" +
                                    outDir.string() + "' " + SPRONGLE_CATALOGS + " 2>" + (outDir.string() + ".log");
        return std::system(command.c_str()) == 0;
    }
};
