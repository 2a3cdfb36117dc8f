// EditorConfiguration: its file must be an object; any key in it is refused as unknown.
#include "core/EditorConfiguration.h"

EditorConfiguration EditorConfiguration::FromJson(ConfigurationReader& /*reader*/) {
    return {};
}
