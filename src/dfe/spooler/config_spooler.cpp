#include "dfe/spooler/config_spooler.h"

ConfigSpooler& configSpooler() {
    static ConfigSpooler config;
    return config;
}

ServicosSpooler& servicosSpooler() {
    static ServicosSpooler servicos;
    return servicos;
}
