#include "common/estado_pasta.h"

#include <ctime>

#include <sys/stat.h>

namespace {

constexpr int64_t MargemNs = 100'000'000;

}  // namespace

EstadoPasta VejaPasta(const QByteArray& pasta) {
    struct stat st {};
    if (::stat(pasta.constData(), &st) != 0) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool PastaAssentada(const EstadoPasta& estado) {
    if (!estado.visto()) return false;
    timespec agora{};
    ::clock_gettime(CLOCK_REALTIME, &agora);
    return int64_t(agora.tv_sec) * 1'000'000'000 + agora.tv_nsec - estado.mudancaNs > MargemNs;
}
