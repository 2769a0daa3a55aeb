#pragma once
// Sales on the road as the tests drive them: the station's requests for a sale's coupon, the
// till giving a document up or keeping it, and what the authority holds for a coupon.
#include "dfe_estrada/servidor_estrada.h"
#include "dfe_estrada/venda_estrada.h"

#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"

#include <QMap>

namespace EstradaTeste {

class VendaEstrada : public EstradaServidor {
protected:
    void SetUp() override {
        EstradaServidor::SetUp();
        sejaCaixaNFCe();
        instaleGeradorXMLDFe(&gerador_);
    }
    void TearDown() override {
        instaleGeradorXMLDFe(nullptr);
        EstradaServidor::TearDown();
    }

    // The sale's coupon keeps the document, as the closing confirms it.
    void mantenha(int32_t cupom, int32_t id) {
        DocumentoDaVendaDFe d;
        d.id = id;
        d.status = status(id);
        d.numero = dados(id).NUMERONF;
        ASSERT_TRUE(DFe_ConfirmeDocumentoDaVenda(cupom, d));
    }
    // The till gives the document up, as the closing does after a document not issued.
    void desista(int32_t cupom, int32_t id) {
        ASSERT_TRUE(DFe_GraveTerceiraPerna(id));
        ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(false));
        DFe_MoveCupomParaTimeOut(cupom, status(id));
    }
    bool espereStatus(int32_t id, int esperado, int limiteMs = 150000) {
        return EspereAte([&] { return status(id) == esperado; }, limiteMs);
    }
    // The coupon's issued documents at the authority, not cancelled there.
    int autorizadosDoCupom(int32_t cupom) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select CHAVE_ACESSO from DFE_MAIN where MODELO = 65 and CHAVE_ACESSO is not null and "
                                    "(INDEXFIELD_CUPOM_MAIN = %1 or INDEXFIELD_CUPOM_MAIN_TIMEOUT = %1)")
                         .arg(cupom));
        QSet<QString> chaves;
        if (BD().FB_OpenQuery(*q))
            for (; !q->eof(); q->proximo()) chaves.insert(q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed());
        q->feche();
        t->confirme();
        int n = 0;
        for (const QString& c : chaves) n += autorizadoNaSefaz(c) ? 1 : 0;
        return n;
    }
    // The authority's journal: per number, the services that handled it, in order (each request
    // ends in one outcome line that names its number).
    QMap<int, QStringList> jornalPorNumero() {
        QMap<int, QStringList> r;
        QFile f(pastaEstadoSefaz() + QStringLiteral("/JORNAL.TXT"));
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> c = l.split('\t');
            if (c.size() > 4 && c[3] != "PEDIDO" && c[4].toInt() > 0) r[c[4].toInt()] << QString::fromLatin1(c[2]);
        }
        return r;
    }

    GeradorVendaEstrada gerador_;
};

}  // namespace EstradaTeste
