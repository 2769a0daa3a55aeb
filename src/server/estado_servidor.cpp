#include "server/estado_servidor.h"

EstadoServidor& estadoServidor() {
    static EstadoServidor estado;
    return estado;
}
