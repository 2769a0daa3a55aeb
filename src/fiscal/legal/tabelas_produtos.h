#pragma once
// The tables of the station's products handed to the tax authority: the Inciso XII file
// (portaria 3492 SRE/MG: P1 taxpayer, P2 per active product, 126 characters) and the Ato COTEPE
// ICMS 25/04 table (P1, P2 per active product, P9 with the count). A product whose rate is one of
// the markers 998 (outside the tax) or 999 (exempt) is written as "N" or "I", never as a taxed
// rate that does not fit its four digits.
#include <QString>
#include <QStringList>

struct ContribuinteTabela {
    QString cnpj, ie, im, nome;
};

// The station's company data (IM empty).
ContribuinteTabela ContribuinteDaEmpresa();

// The lines of each file; false with the message in erro ("Nenhum produto foi cadastrado até o
// momento!" when PRODUTOS.DAT cannot be opened, "Nenhum produto ativo foi encontrado!").
bool LinhasIncisoXII(const ContribuinteTabela& c, QStringList& linhas, QString& erro);
bool LinhasCotepe2504(const ContribuinteTabela& c, QStringList& linhas, QString& erro);

// The files written (Windows-1252, CR LF) and, with assinar, closed with the EAD record (a file
// that cannot be signed is removed). False with the message in erro.
QString ArquivoIncisoXII();  // PastaTemp + "INCISOXII_" + today DDMMYYYY + ".TXT"
bool GereArquivoIncisoXII(const ContribuinteTabela& c, const QString& caminho, bool assinar, QString& erro);
// pasta + nome + ".TXT"; the folder must exist and the name be a valid file name.
bool GereArquivoCotepe2504(const QString& pasta, const QString& nome, bool assinar, QString& erro, QString* caminho = nullptr);
