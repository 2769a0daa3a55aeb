#include "food/mesas_bloqueadas.h"

#include "cash/movimentos/sangrias.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct ListaBloqueadas {
    QMutex mutex;
    QStringList lista;
};

ListaBloqueadas& bloqueadas() {
    static ListaBloqueadas b;
    return b;
}

// The PDV server (its order pads), or a pre-sale food till.
bool ListaValeNesteModo() {
    const EstadoMain& e = frmMain();
    return e.ModoSQLServer || (opcoesPreVenda().Habilitada && e.ModoFood);
}

}  // namespace

QStringList MesasComandasBloqueadas() {
    QMutexLocker trava(&bloqueadas().mutex);
    return bloqueadas().lista;
}

void DefinaMesasComandasBloqueadas(QStringList lista) {
    QMutexLocker trava(&bloqueadas().mutex);
    bloqueadas().lista = std::move(lista);
}

bool CarregueRestricoesMesaComanda() {
    DefinaMesasComandasBloqueadas({});
    if (!ListaValeNesteModo()) return true;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL({QStringLiteral("select SECAO, MESA_COMANDA from MESA_COMANDA_RESTRICAO"), QStringLiteral("where EMP = :EMP"),
                  QStringLiteral("order by SECAO, MESA_COMANDA")});
    q->parametro(QStringLiteral("EMP"), ValorSQL(IdRetaguarda()));
    if (!q->abra()) {
        const QString erro = QStringLiteral("A Conexão com o banco comum não foi bem sucedida, verifique com seu gerente a "
                                            "configuração da conexão \rou entre em contato com o suporte da PEMU!");
        if (frmMain().ModoSQLServer) frmMain().SystemLog(QStringLiteral("Mesas/comandas bloqueadas: ") + erro);
        else MostreErro(erro);
        return false;
    }
    QStringList lista;
    for (; !q->eof(); q->proximo())
        lista << QString::number(q->campo(QStringLiteral("SECAO")).inteiro()) + QStringLiteral(" - ") +
                     q->campo(QStringLiteral("MESA_COMANDA")).texto().trimmed();
    DefinaMesasComandasBloqueadas(std::move(lista));
    return true;
}

bool MesaComandaBloqueada(const QString& sessao, const QString& identificacao, bool avisar) {
    const bool servidor = frmMain().ModoSQLServer;
    if (!servidor && !ListaValeNesteModo()) return false;
    const QStringList lista = MesasComandasBloqueadas();
    if (!lista.contains(sessao + QStringLiteral(" - ") + identificacao.trimmed(), Qt::CaseInsensitive)) return false;
    if (avisar && !servidor)
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - MESA/COMANDA BLOQUEADA"),
                                         QStringLiteral("ESTA MESA/COMANDA ESTÁ BLOQUEADA PARA VENDAS\rCONTACTE O SETOR "
                                                        "ADMINISTRATIVO EM CASO DE DÚVIDAS."),
                                         bdOk, mrOk, 2, 0, 0);
    return true;
}
