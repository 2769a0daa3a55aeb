#pragma once
// The food tests' station: a folder of its own with its two databases at the current schema, a
// food till (PDV 3), and table accounts written as the tab routines leave them.
#include "common/calendario.h"
#include "common/estado.h"
#include "data/bd.h"
#include "support/bancos_servidor_teste.h"
#include "support/estacao_temporaria.h"

#include <gtest/gtest.h>

#include <ostream>

// Lines shown as text when a report differs.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

class ContasTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        estacao_ = new EstacaoTemporaria;
        frmMain().definaPastas(estacao_->pasta());
        CrieBancosEstacaoTeste(estacao_->pasta());
    }
    static void TearDownTestSuite() {
        TBD::libere();
        delete estacao_;
        estacao_ = nullptr;
    }
    void SetUp() override {
        EstadoMain& e = frmMain();
        e.definaPastas(estacao_->pasta());
        e.NumeroPDV = 3;
        e.ModoPV = e.ModoFood = true;
        for (const char* tabela : {"DOCAUX_ITENS", "DOCAUX_FOOD_RELCONF", "DOCAUX_MAIN"})
            ASSERT_NO_FATAL_FAILURE(RodeNoServidorTeste(QStringLiteral("delete from %1").arg(QLatin1String(tabela))));
    }
    void TearDown() override { frmMain().ModoPV = frmMain().ModoFood = false; }

    struct Conta {
        int chave;
        const char* abertura;  // DD/MM/YYYY HH:MM:SS
        const char* identificacao;
        const char* total = "0";
        int status = 0;
        int fechamento = 0;
        int pessoas = 1;
        int cupom = 0;
    };
    static void grave(const Conta& c) {
        const QString momento = QString::fromLatin1(c.abertura);
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_MAIN (INDEXFIELD, TIPO, MODULO_ORIGEM, DATAHORA_ABERTURA, "
                                           "DATAHORA_FECHAMENTO, IDENTIFICACAO, STATUS, DAV_DESTINO, VALOR_TOTAL, "
                                           "FOOD_QDE_PESSOAS, INDEXFIELD_CUPOM, CHECKSUM) values (%1, '0', 0, %2, %3, '%4', "
                                           "%5, 0, %6, %7, %8, 0)")
                                .arg(c.chave)
                                .arg(DataHoraToSegundos(momento.left(10), momento.mid(11)).parteInteira())
                                .arg(c.fechamento)
                                .arg(QLatin1String(c.identificacao))
                                .arg(c.status)
                                .arg(QString::fromLatin1(c.total).replace(',', '.'))
                                .arg(c.pessoas)
                                .arg(c.cupom));
    }
    struct Item {
        int conta, numero;
        const char* descricao;
        const char* quantidade;
        const char* preco;
        const char* status = "0";
        int origem = 0;  // the account it came from by a transfer
        const char* barras = "7890000009001";
        int codigo = 900;
    };
    static void grave(const Item& i) {
        const auto ponto = [](const char* t) { return QString::fromLatin1(t).replace(',', '.'); };
        RodeNoServidorTeste(QStringLiteral("insert into DOCAUX_ITENS (INDEXFIELD, TIPO, NUMERO_ITEM, STATUS_ITEM, TIPO_ITEM, "
                                           "CODIGO_ITEM, CODIGO_BARRAS, DESCRICAO_ITEM, PRECO_UNITARIO, QUANTIDADE, VALOR_ITEM, "
                                           "CODIGO_ABASTECIMENTO, ENCERRANTE_FINAL, CHECKSUM, ID_PEDIDO_PRODUTO, "
                                           "TRANSF_DOCAUX_ORIGEM) values (%1, '0', %2, '%3', 0, %4, %5, '%6', %7, %8, %7 * %8, "
                                           "0, 0, 0, %9, %10)")
                                .arg(i.conta)
                                .arg(i.numero)
                                .arg(QLatin1String(i.status))
                                .arg(i.codigo)
                                .arg(QLatin1String(i.barras))
                                .arg(QString::fromUtf8(i.descricao))
                                .arg(ponto(i.preco))
                                .arg(ponto(i.quantidade))
                                .arg(i.conta * 100 + i.numero)
                                .arg(i.origem));
    }

    static inline EstacaoTemporaria* estacao_ = nullptr;
};
