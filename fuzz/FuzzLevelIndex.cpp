// The list of levels of a folder (index.json): names it lets through stay inside the folder.
#include "content/LevelLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const content::LevelIndex index = content::ParseLevelIndex(fuzz::Text(data, size), "index.json");
    fuzz::Require(index.files.size() <= 10, "at most ten levels");
    // An empty entry in the list stands for a refused name. Two of them need at least two faults;
    // other faults may come on top, so the check below is no equality.
    size_t refused = 0;
    for (const std::string& name : index.files) {
        refused += name.empty();
        if (name.empty()) continue;
        // The explicit length 3 brings the NUL into the set; a plain literal would end before it.
        fuzz::Require(name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name[0] != '.',
                      "a name of a file in the folder itself");
    }
    fuzz::Require(index.errors.size() >= refused, "every refused name is a fault");
    for (const std::string& fault : index.errors)
        fuzz::Require(fault.rfind("index.json: ", 0) == 0, "faults name the file");
    return 0;
}
