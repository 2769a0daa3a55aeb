#pragma once
// An NF-e's XML as its receipts read it: the document library's lines "PATH=value", the items cut
// into blocks of their own, and the values that every layout of the receipt needs.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

struct DadosNFe {
    QStringList linhas;
    QList<QStringList> itens;  // each from its "NFE.DET.PROD.NITEM=" to its "NFE.DET.PROD.INFADPROD="

    // Empty (no lines) when the XML cannot be read.
    static DadosNFe leia(const QString& xml);
    bool vazio() const { return linhas.isEmpty(); }
    // The first value of the path ("NFE.IDE.NNF"); empty when absent.
    QString v(const QString& caminho) const { return ValorCaminhoNFe(linhas, caminho); }
    Valor numero(const QString& caminho) const { return NumeroXMLNFe(v(caminho)); }
    // The 44 digits of the document's key: the Id of infNFe, else the protocol's.
    QString chave() const;
    bool homologacao() const { return v(QStringLiteral("NFE.IDE.TPAMB")) == QLatin1String("2"); }
    int tipoEmissao() const;

    static QString ValorCaminhoNFe(const QStringList& linhas, const QString& caminho);
    // A number of the layout ("12.50") as a value.
    static Valor NumeroXMLNFe(const QString& texto);
};
