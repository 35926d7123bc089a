#include "app/demo.h"

namespace commando {

int runDemo(const std::filesystem::path&, std::ostream& out) {
    out << "demo\n";
    return 0;
}

}  // namespace commando
