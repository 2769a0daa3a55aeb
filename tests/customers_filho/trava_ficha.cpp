// A till that takes and releases a consumption tab's lock when told, for the race of two tills
// on one tab: pdv_ficha_filho <station folder> <server folder> <PDV number>. Reads "travar
// <key>" (answers "obtido" or "recusado"), "soltar <key>" (answers "pronto"), "adicionar
// <identification>" (an item of value = the PDV number; answers "adicionado" or "falhou") and
// "baixar <key> <coupon>" (the pre-sale settled by that coupon of this PDV; answers "baixado" or
// "recusado"); and the account mode's turn on a tab: "abrir <key>" (its items into this till's
// sale; "aberta <items>" or "recusada"), "lancar <n>" (n items of value = the PDV number typed
// into the sale; "lancado") and "salvar <key> <identification>" (the sale saved back to the tab;
// "salva" or "falhou"); and "transferir <key> <step>" (items moved to a new tab, the till
// dying at the step of the transfer named).
#include "../support/operador_sem_tela.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/fichas/baixa_prevenda.h"
#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/conta_prevenda.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/mescla_fichas.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/motor_estacao.h"

#include <QApplication>
#include <QDialog>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {


void diga(const char* texto) {
    std::printf("%s\n", texto);
    std::fflush(stdout);
}

// The sales screen of the account mode as the tab sees it: each item entered gets the next number.
class VendaConta final : public VendaFicha {
public:
    bool vendaAberta() const override { return !itens.isEmpty(); }
    QList<int64_t> fichasDaVenda() const override { return {}; }
    bool registreItem(const ItemFichaVenda& i) override {
        lance(i.codigoBarras, i.preco, i.quantidade);
        return true;
    }
    bool canceleUltimoItem() override {
        itens.last().item.grave<"CANCELADO">(true);
        return true;
    }
    void definaRegistrandoItensFicha(bool) override {}
    void contaCarregada(const QString&) override {}
    void lance(Valor codigo, Valor preco, Valor quantidade) {
        ItemContaPreVenda c;
        c.item.grave<"NUMERO_ITEM">(uint16_t(itens.size() + 1));
        c.item.grave<"PRODUTO_CODBARRAS">(codigo);
        c.item.grave<"PRECO_VENDA">(preco);
        c.item.grave<"QUANTIDADE">(quantidade);
        c.item.grave<"TOTAL">(ArredondeValor(2, preco.vezes(quantidade)));
        itens << c;
    }
    Valor subTotal() const {
        Valor t;
        for (const ItemContaPreVenda& i : itens)
            if (!i.item.leia<"CANCELADO">()) t += i.item.leia<"TOTAL">();
        return t;
    }
    QVector<ItemContaPreVenda> itens;
};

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
    VendaConta venda;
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
        } else if (comando.startsWith(QLatin1String("abrir "))) {
            venda.itens.clear();
            if (RegistreFichaNoCupom(venda, comando.mid(6).toLongLong(), true))
                diga(QStringLiteral("aberta %1").arg(venda.itens.size()).toUtf8().constData());
            else diga("recusada");
        } else if (comando.startsWith(QLatin1String("lancar "))) {
            for (int i = comando.mid(7).toInt(); i > 0; --i)
                venda.lance(Valor::deInteiro(7890000000000 + e.NumeroPDV), Valor::deInteiro(e.NumeroPDV), Valor::deInteiro(1));
            diga("lancado");
        } else if (comando.startsWith(QLatin1String("salvar "))) {
            const QStringList p = comando.split(u' ');
            ContaPreVenda conta;
            conta.chave = p.value(1).toLongLong();
            conta.identificacao = p.value(2);
            conta.subTotal = venda.subTotal();
            conta.itens = venda.itens;
            diga(PREVENDA_SaveToDisk(conta) == conta.chave ? "salva" : "falhou");
            venda.itens.clear();
        } else if (comando.startsWith(QLatin1String("transferir "))) {
            // "transferir <origin> <step>": item 1 whole and one unit of item 2 moved to a new tab
            // "0099"; the till dies at the step ("-" lives on).
            const QStringList p = comando.split(u' ');
            const std::string passo = p.value(2).toStdString();
            instalePassoTransferenciaFicha([passo](const char* aqui) {
                if (passo == aqui) std::_Exit(9);
            });
            const QChar fe(0xFE);
            const auto campo = [fe](const QString& t) { return QString(fe) + t + fe; };
            const QStringList linhas{campo("1") + campo("0") + campo("1,000"), campo("2") + campo("2,000") + campo("1,000")};
            diga(TransfiraItensFicha(QStringLiteral("0099"), linhas, false, 0, p.value(1).toLongLong()) ? "transferido"
                                                                                                        : "falhou");
        } else if (comando.startsWith(QLatin1String("soltar "))) {
            DesbloqueieFicha(comando.mid(7).toLongLong());
            diga("pronto");
        }
    }
    TBD::libere();
    return 0;
}
