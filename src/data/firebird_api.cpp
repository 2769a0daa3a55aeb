#include "data/firebird_api.h"

#include "common/codec.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

#include <unistd.h>

using namespace Firebird;

namespace fb {

namespace {

// The engine's default lock folder belongs to root; a station running as a plain user keeps its
// locks in a folder of its own, the same for every process of that user.
void prepareAmbiente() {
    if (::geteuid() == 0 || !qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) return;
    const QString pasta = QDir::temp().filePath(QStringLiteral("pdv-firebird-%1").arg(::geteuid()));
    QDir().mkpath(pasta);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
}

bool erroDeRede(intptr_t codigo) {
    switch (codigo) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_connect_reject:  // also an attach the server left unanswered past its bound
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_net_server_shutdown:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

const QDate& diaZero() {
    static const QDate zero(1858, 11, 17);
    return zero;
}

}  // namespace

IMaster* mestre() {
    static IMaster* m = [] {
        prepareAmbiente();
        return fb_get_master_interface();
    }();
    return m;
}

IProvider* provedor() {
    static IProvider* p = mestre()->getDispatcher();
    return p;
}

IUtil* util() {
    static IUtil* u = mestre()->getUtilInterface();
    return u;
}

Status::Status() : s_(mestre()->getStatus()), w_(s_) {}

Status::~Status() { s_->dispose(); }

ErroBD Status::erro() const {
    ErroBD e;
    if (!falhou()) return e;
    const intptr_t* v = const_cast<CheckStatusWrapper&>(w_).getErrors();
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        const intptr_t tipo = *p++;
        if (tipo == isc_arg_cstring) {
            p += 2;
            continue;
        }
        if (tipo == isc_arg_gds) {
            if (e.codigo == 0) e.codigo = long(*p);
            if (erroDeRede(*p)) e.conexaoPerdida = true;
        }
        ++p;
    }
    char texto[4096];
    const unsigned n = util()->formatStatus(texto, sizeof texto, const_cast<CheckStatusWrapper*>(&w_));
    e.mensagens << QStringLiteral("ISC ERROR CODE:%1").arg(e.codigo)
                << QStringLiteral("ISC ERROR MESSAGE:");
    // The engine writes its texts in the connection's character set.
    const QString corpo = Codec::deWin1252(QByteArrayView(texto, qsizetype(n)));
    for (const QString& linha : corpo.split('\n', Qt::SkipEmptyParts)) e.mensagens << linha;
    return e;
}

QDate deDataISC(ISC_DATE d) { return diaZero().addDays(d); }

ISC_DATE paraDataISC(QDate d) { return ISC_DATE(diaZero().daysTo(d)); }

QTime deHoraISC(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

ISC_TIME paraHoraISC(QTime t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

}  // namespace fb

ErroBD ErroBD::doPrograma(const QString& mensagem) {
    ErroBD e;
    e.codigo = -1;
    e.mensagens << mensagem;
    return e;
}
