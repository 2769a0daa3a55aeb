#include "pumps/informacoes_estacao.h"

#include "common/desktop.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/texto.h"
#include "coupon/cupom_registros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"

#include <QSet>

namespace {

QString campoInformacao(const QString& texto) { return QChar(u'\u00FE') + texto + QChar(u'\u00FE'); }

}  // namespace

QStringList MonteInformacoesEstacao() {
    QList<RegBico> registros;
    if (!ListeRegistrosBicos(registros)) return {};
    QStringList bicos, tanques;
    QSet<int32_t> tanquesVistos;
    for (const RegBico& b : registros) {
        if (b.leia<"DELETED">() || b.leia<"INDEXFIELD">() <= 0) continue;
        const int32_t tanque = b.leia<"TanqueLMC">();
        const QString sigla = b.leia<"SiglaTanque">().trimmed();
        bicos << campoInformacao(QStringLiteral("B")) + campoInformacao(QString::number(b.leia<"CodigoVenda">())) +
                     campoInformacao(QString::number(tanque)) + campoInformacao(sigla) +
                     campoInformacao(b.leia<"IDBomba">().trimmed()) + campoInformacao(b.leia<"Hexa">().trimmed()) +
                     campoInformacao(ValorToTexto3Dec(BICOS_ReturnPrecoProduto(b))) +
                     campoInformacao(ValorToTexto4Dec(BICOS_ReturnPrecoProduto2(b)));
        if (tanquesVistos.contains(tanque)) continue;
        tanquesVistos.insert(tanque);
        Valor estoque;
        if (!ReturnEstoqueTanque_ByTanqueLMC(tanque, estoque) || estoque < Valor()) estoque = Valor();
        tanques << campoInformacao(QStringLiteral("T")) + campoInformacao(QString::number(tanque)) +
                       campoInformacao(ValorToTexto(b.leia<"CapacidadeTanque">())) +
                       campoInformacao(ValorToTexto3Dec(estoque)) + campoInformacao(sigla);
    }
    if (bicos.isEmpty()) return {};
    const EstadoMain& e = frmMain();
    return QStringList{campoInformacao(QStringLiteral("TM_PEMUPDV")) + campoInformacao(ReturnNomeComputador()) +
                       campoInformacao(QString::number(e.NumeroPDV)) + campoInformacao(ReturnSoDigitos(e.CNPJ))} +
           bicos + tanques;
}
