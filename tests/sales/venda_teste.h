#pragma once
// A demonstration till ready to sell: the demo station's master data (200 shop products, eight
// nozzles, kits), a kilogram product for scale labels, the server database with the coupon
// tables (the open-document rows live there), the simulated fiscal printer model 11 in-process
// with its rates, a fixed clock, and the sales screen's logic created and shown on a shift.
// The operator is scripted: every box must be expected.
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/opn.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/falhas_ecf.h"
#include "registry/caches_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "registry/produtos/produtos.h"
#include "sales/config_vendas.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"
#include "support/operador_roteirizado.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// Barcodes of the demo station's shop products: "789" + nine digits + the check digit.
QString CodigoDemo(int n);
// The scale product of the fixture: code 2001234, sold by the kilogram at 39,90.
inline constexpr int64_t CodigoBalanca = 2001234;
// A label of that product for a weight in grams, with its check digit (or a wrong one).
QString EtiquetaBalanca(int gramas, bool digitoCerto = true);

// The coupon tables (and the FCP table the registration reads) in the connected server database.
bool CrieTabelasCupomServidor();
// The shift table in the connected server database.
bool CrieTabelaTurnosServidor();
// The flags table (another station's closing of a shift is a flag) in the connected server database.
bool CrieTabelaFlagsServidor();
// A shift of register 1 opened on 15/03/2024 in that table, chosen on this terminal; its key, 0
// on failure.
int32_t AbraTurnoServidor();

class VendaTeste : public EstacaoBD {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen created on the shift and shown (start-up checks with the printer).
    void abraTela(const TurnoVenda& turno = {});
    // AbraTurnoServidor in the fixture's database.
    int32_t abraTurno();
    TelaVendas& tela() { return *tela_; }
    // A product of its own (back-office code chave + 10000), 100 in stock; crieProduto writes it
    // with its indexes.
    static RegProduto produtoProprio(int32_t chave, int64_t codigo, int unidade, const char* preco, int aliquota = 18) {
        RegProduto p;
        p.grave<"INDEXFIELD">(chave);
        p.grave<"CODIGOPEMU">(chave + 10000);
        p.grave<"CODIGOBARRA">(Valor::deInteiro(codigo));
        p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1").arg(chave));
        p.grave<"FIGURACAO">(QStringLiteral("PRODUTO %1").arg(chave));
        p.grave<"UNIDADE">(unidade);
        p.grave<"VENDA">(TextoToValor(QString::fromLatin1(preco)));
        p.grave<"VENDAFINAL">(TextoToValor(QString::fromLatin1(preco)));
        p.grave<"ESTOQUEATUAL">(Valor::deInteiro(100));
        p.grave<"ALIQUOTAICMS">(Valor::deInteiro(aliquota));
        return p;
    }
    static void crieProduto(int32_t chave, int64_t codigo, int unidade, const char* preco, int aliquota = 18) {
        ASSERT_EQ(SaveProdutoComIndices(produtoProprio(chave, codigo, unidade, preco, aliquota)), 0);
    }
    // An FCP rate in force from yesterday to tomorrow for the origin (kind and back-office code).
    void ponhaFCPEmVigor(int tipo, int32_t origem, int aliquota) {
        const int32_t hoje = ReturnDiaSerialHoje();
        sqlServidor({QStringLiteral("INSERT INTO VIGENCIA_ALIQUOTA_FCP (INDEXFIELD, TIPO_ORIGEM_ID, ORIGEM_ID, VIGENCIA_DE, "
                                    "VIGENCIA_ATE, ALIQUOTA) VALUES (1, %1, %2, %3, %4, %5)")
                         .arg(tipo)
                         .arg(origem)
                         .arg(hoje - 1)
                         .arg(hoje + 1)
                         .arg(aliquota)});
    }

    void digite(const QString& texto) { tela_->digite(texto); }
    void Enter() { tela_->Enter(); }
    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { tela_->pressione(k, m); }

    // Expectations of the boxes, in the order the screen shows them.
    // A box of the common message routine; its text is checked when the test ends.
    void espereMensagem(const QString& texto, int resposta = mrOk);
    void espereDialogo(const QString& titulo, const QString& texto, int resposta = mrOk);

    // The printer's journal lines since the start; the commands only.
    QStringList comandosECF() const;
    EstadoECFSimulado estadoECF() const { return ECFSimulado(PastaECFSimulado()).dados(); }
    void falhasECF(const ConfiguracaoFalhasECF& f) { ASSERT_TRUE(GraveFalhasECF(PastaECFSimulado(), f)); }
    // The open document's item rows: "item|product|quantity|total|cancelled".
    QStringList linhasOPN();
    void sqlServidor(const QStringList& comandos) { rode(pastaServidor() + "PEMUPDV_SERVER.FDB", comandos); }

    // The texts of the boxes of the common message routine, as they were asked.
    QStringList mensagens() const;

    RelogioFixo relogio_{QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))};
    OperadorRoteirizado operador_;
    std::unique_ptr<TelaVendas> tela_;
    QStringList esperadas_;
};
