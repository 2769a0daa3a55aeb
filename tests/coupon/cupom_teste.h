#pragma once
// A till with its server database holding the coupon tables, a fixed clock, an operator that
// answers every dialog with its default, and a five-item sale in the open-document buffer.
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "printers/estado_impressora_fiscal.h"
#include "support/driver_ecf_teste.h"
#include "support/etapas_gravacao_teste.h"

#include <QDialog>
#include <QFile>

#include <gtest/gtest.h>

// Answers every box and form with its default and notes what was shown.
class OperadorAceita final : public Operador {
public:
    OperadorAceita() : anterior_(&operador()) { instaleOperador(this); }
    ~OperadorAceita() override { instaleOperador(anterior_); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        textos << pedido.texto;
        return RespostaOperador{1, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        textos << nome;
        (void)d;
        return 1;
    }
    QStringList textos;

private:
    Operador* anterior_;
};

class TelaTeste : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 7; }
    QString CupomNumero() const override { return numero; }
    Valor SubTotal() const override { return subTotal; }
    QString Cliente() const override { return QStringLiteral("JOÃO D'ÁVILA"); }
    QString Placa() const override { return QStringLiteral("ABC1D23"); }
    QString Odometro() const override { return QStringLiteral("123456"); }
    QString CodVendedor() const override { return {}; }
    QString Info() const override { return info; }
    ContextoCupomSQL contextoSQL() const override {
        ContextoCupomSQL c;
        c.senhaPainelInformada = QStringLiteral("SP.42");
        c.dadosCartao = {QStringLiteral("123456\xFE" "AUT1\xFE" "411111\xFE" "01")};
        return c;
    }
    QString numero = QStringLiteral("00001234");
    Valor subTotal = Valor::deInteiro(60);
    QString info;
};

class CupomTeste : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        instaleRelogio(&relogio_);
        EstadoMain& m = frmMain();
        m.NumeroPDV = 3;
        m.NumeroSerieECF = QStringLiteral("BE091010100011223344");
        m.PortaECF = 0;
        m.ModeloECF = 0;
        estadoCupom() = EstadoCupom();
        estadoImpressoraFiscal() = EstadoImpressoraFiscal();
        instalePausaSQLCupom([this](int) { ++pausas; });
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos()) {
            // the terminal's claim too, under which the sale's recovery acts
            bool cupom = p.rotina == QLatin1String("AtualizeTabelaVigenciaAliquotaFCP") ||
                         p.rotina == QLatin1String("AtualizeTabelaPossesEstacao");
            for (const ItemPasso& i : p.itens)
                if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) cupom = true;
            if (cupom && p.banco == BancoEsquema::Servidor) ASSERT_TRUE(TBDVersion::RodePasso(p)) << p.numero;
        }
    }
    void TearDown() override {
        instalePausaSQLCupom(nullptr);
        instalePassoGravacaoCupom(nullptr);
        instaleRelogio(nullptr);
        EstacaoBD::TearDown();
    }

    static RegCupom cabecalho(int32_t coo = 1234) {
        RegCupom c;
        c.grave<"DATA">(QStringLiteral("15/03/2024"));
        c.grave<"HORA">(QStringLiteral("10:30"));
        c.grave<"COD_CAIXA">(7);
        c.grave<"NUMERO_COO">(coo);
        c.grave<"CLIENTE_COD">(-1);
        c.grave<"CLIENTE_CODPEMU">(-1);
        c.grave<"ODOMETRO">(-1);
        c.grave<"VENDEDOR_COD">(-1);
        c.grave<"NUMERO_CCF">(coo - 1000);
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(Valor::deInteiro(60), 0);
        c.grave<"DATA_DEPOSITO">(QStringLiteral("15/03/2024"), 0);
        for (int k = 1; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
        c.grave<"OPERADOR_CODPEMU">(Valor::deInteiro(55));
        c.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(QStringLiteral("15/03/2024"))));
        c.grave<"NUMERO_REDUCAO">(QStringLiteral("321"));
        c.grave<"IDCOPIA">(3);
        c.grave<"IE">(Valor::deInteiro(-1));
        c.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF);
        return c;
    }
    static RegCupomProduto item(uint16_t n) {
        RegCupomProduto r;
        r.grave<"NUMERO_ITEM">(n);
        r.grave<"BICO_COD">(-1);
        r.grave<"BICO_CODPEMU">(-1);
        r.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(7891000000000 + n));
        r.grave<"PRODUTO_COD">(100 + n);
        r.grave<"PRODUTO_CODPEMU">(500 + n);
        r.grave<"QUANTIDADE">(TextoToValor3Dec(QStringLiteral("2,000")));
        r.grave<"ALIQUOTA_ICMS">(Valor::deInteiro(18));
        r.grave<"PRODUTO_DESC">(QStringLiteral("ÓLEO 1L N%1").arg(n));
        r.grave<"PRECO_VENDA">(Valor::deInteiro(6));
        r.grave<"TOTAL">(Valor::deInteiro(12));
        r.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF);
        return r;
    }
    // The sale opened and its five items registered through the open-document buffer.
    void abraVenda(int32_t coo = 1234) {
        ASSERT_TRUE(OPN_RewriteCupom(buffer, cabecalho(coo)));
        for (uint16_t n = 1; n <= 5; ++n) ASSERT_TRUE(OPN_WriteCupomProdutos(buffer, item(n)));
    }
    static QStringList linhas(const QString& sql) { return linhasServidor(sql); }
    int conte(const QString& sql) { return linhas(sql).value(0).toInt(); }
    // Coupons of five items each, stored as a sale stores them, the open document deleted after each.
    void graveCupons(std::initializer_list<int32_t> coos) {
        for (const int32_t coo : coos) {
            abraVenda(coo);
            RegCupom reg;
            ASSERT_GT(SaveCupom(caixa, buffer, &tela, false, false, ModoGravacao::Completo, reg), 0);
            ASSERT_TRUE(OPN_DeleteCupom(&buffer));
            ASSERT_TRUE(OPN_DeleteCupomProdutos(&buffer));
        }
    }
    static QByteArray bytes(const QString& nome) {
        QFile f(caminho(frmMain().PastaPDV, nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static int registros(const QString& nome, int tamanho) { return int(bytes(nome).size() / tamanho); }

    RelogioFixo relogio_{QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))};
    OperadorAceita operador_;
    DocumentoEmMemoria buffer;
    TelaTeste tela;
    // The register's entry and the tabs of the stores: none, unless a test sets them.
    EtapasGravacaoTeste caixa;
    int pausas = 0;
};
