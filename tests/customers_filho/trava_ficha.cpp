// A till that takes and releases a consumption tab's lock when told, for the race of two tills
// on one tab: pdv_ficha_filho <station folder> <server folder> <PDV number>. Reads "travar
// <key>" (answers "obtido" or "recusado"), "soltar <key>" (answers "pronto"), "adicionar
// <identification>" (an item of value = the PDV number; answers "adicionado" or "falhou") and
// "baixar <key> <coupon>" (the pre-sale settled by that coupon of this PDV; answers "baixado" or
// "recusado").
#include "../support/operador_sem_tela.h"
#include "common/estado.h"
#include "common/operador.h"
#include "customers/fichas/baixa_prevenda.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/motor_estacao.h"

#include <QApplication>
#include <QDialog>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {


void diga(const char* texto) {
    std::printf("%s\n", texto);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) return 2;
    if (!UseMotorDaEstacao(a[1])) return 2;
    EstadoMain& e = frmMain();
    e.definaPastas(a[1]);
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = a[2];
    e.NumeroPDV = a[3].toInt();
    OperadorSemTela operador(mrOk, mrOk, "mensagem ", "dialogo ");
    instaleOperador(&operador);
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    if (!CarregueOpcoesPreVenda()) return 4;
    // Each till pauses up to 3 ms between reading the holder and taking the lock, so the other
    // often reads or writes inside that window.
    instalePassoBloqueioFicha([](const char*) { QThread::usleep(QRandomGenerator::global()->bounded(3000)); });
    instalePassoBaixaPreVenda([](int64_t) { QThread::usleep(QRandomGenerator::global()->bounded(3000)); });
    std::string linha;
    while (std::getline(std::cin, linha)) {
        const QString comando = QString::fromStdString(linha).trimmed();
        if (comando.startsWith(QLatin1String("travar "))) diga(BloqueiePV(comando.mid(7).toLongLong()) ? "obtido" : "recusado");
        else if (comando.startsWith(QLatin1String("adicionar "))) {
            RegProduto p;
            p.grave<"CODIGOPEMU">(e.NumeroPDV);
            p.grave<"CODIGOBARRA">(Valor::deInteiro(789));
            p.grave<"DESCRICAO">(QStringLiteral("ITEM"));
            p.grave<"VENDAFINAL">(Valor::deInteiro(e.NumeroPDV));
            diga(AdicioneItemFicha(nullptr, 1, comando.mid(10), Valor::deInteiro(1), p) > 0 ? "adicionado" : "falhou");
        } else if (comando.startsWith(QLatin1String("baixar "))) {
            const QStringList p = comando.split(u' ');
            RegCupom cupom;
            cupom.grave<"INDEXFIELD">(p.value(2).toInt());
            cupom.grave<"NUMERO_COO">(p.value(2).toInt());
            cupom.grave<"IDCOPIA">(e.NumeroPDV);
            cupom.grave<"VENDEDOR_COD">(-1);
            const QList<int64_t> documento{p.value(1).toLongLong()};
            diga(PREVENDA_RegistreBaixaPV(cupom, documento, documento) ? "baixado" : "recusado");
        } else if (comando.startsWith(QLatin1String("soltar "))) {
            DesbloqueieFicha(comando.mid(7).toLongLong());
            diga("pronto");
        }
    }
    TBD::libere();
    return 0;
}
