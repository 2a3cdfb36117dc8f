// EditorConfiguration: the configuration asset of the authoring tools; it holds no settings yet.
#pragma once

#include "core/Configuration.h"

class EditorConfiguration : public ConfigurationAsset<EditorConfiguration> {
public:
    static EditorConfiguration FromJson(ConfigurationReader& reader);
};
