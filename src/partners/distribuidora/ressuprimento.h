#pragma once
// The distributor's resupply posting of the PDV server: the volume of each tank, from the LMC
// tank records or from the tank gauge's last readings, as one JSON document posted through the
// helper program; the service answers one result code per tank, which the server logs.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// WC6169053.PEMU of the back office: line 4 "T" switches the posting on, line 5 the bearer token,
// line 6 the minutes between postings.
struct OpcoesPostagemRessuprimento {
    bool Ativo = false;
    QString Token;
    int Intervalo = 0;
};
OpcoesPostagemRessuprimento LeiaOpcoesRessuprimento(const QStringList& linhas);
OpcoesPostagemRessuprimento CarregueOpcoesRessuprimento();  // the share folder's copy, else the data folder's

// The service's address (scheme and host, without the path): CONFIG.INI "Parceiros - Configuracoes",
// "URL Ressuprimento".
QString EnderecoRessuprimento(const QStringList& configIni);
inline constexpr const char* CaminhoRessuprimento = "/BR0247_RessuprimentoRS/api/v1/tanque/";

struct MedicaoTanque {
    QString tanque;
    QString volume;  // "." as decimal separator
    QString modo;    // "M" tank records, "A" tank gauge
};

// Where the volumes come from, by the tank-gauge settings.
enum class FonteRessuprimento { Nenhuma, RegistrosTanques, Medidor };
FonteRessuprimento EscolhaFonteRessuprimento(bool conexaoAtiva, bool exibirEstoque, bool exibirEstoqueSemLeitura);

// The usable tanks of W6169002.DAT valid on that day, in file order; a negative stock is 0.
// False when the file cannot be opened.
bool MedicoesRegistrosTanques(int32_t dia, std::vector<MedicaoTanque>& medicoes);
// The gauge's reply lines ("þ"-wrapped fields from 0: 2 the tank, 4 the volume with a comma), the
// volume written with "." and three decimals; a line that is no reading goes to recusadas instead.
std::vector<MedicaoTanque> MedicoesLinhasMedidor(const QStringList& linhas, QStringList* recusadas = nullptr);

// The document: {"medicoes":[{cnpj, codigoTanque, volume, idadeMedicao, modoMedicao, tanqueAtivo}]},
// one line without blanks; empty when there is no tank.
QString RessuprimentoPetrobras_MonteJSON(const QString& cnpj, const std::vector<MedicaoTanque>& medicoes);

QString RessuprimentoPetrobras_MensagemRetorno(int codigo);

inline constexpr const char* SemDadosRessuprimento = "-1 - Não foram encontrados dados a serem integrados.";

// The result lines of a reply ("Tanque: <tank> = <code> - <message>"), read as JSON: every object
// holding both "codigoTanque" and "codigo", in order. False when the reply carries none.
bool LeiaResultadosRessuprimento(const QString& resposta, QStringList& lista);

// Posts the document to the resource acao and fills the list with the result lines, or with one
// failure message; true when the reply carried result codes.
bool RessuprimentoPetrobras_Envie(const QString& acao, const QString& json, const QString& token, QStringList& lista);

// The entry point: the "-1" line when there is nothing to post, else the lines of one posting.
void RessuprimentoPetrobras_EnvieMedicoes(QStringList& lista, const QString& cnpj,
                                          const std::vector<MedicaoTanque>& medicoes, const QString& token);
