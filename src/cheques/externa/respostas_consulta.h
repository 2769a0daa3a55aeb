#pragma once
// The answers of the outside cheque consultation service: split into their fields, graded OK,
// ATENÇÃO or CONSTA, and laid out as the report the operator sees (a PDF in the temporary
// folder, named by the consultation code). Service 1 answers "WFP509" lists, service 2 "WFP529"
// lists with coded sections; "WFP599" is the service's error answer, whose field 6 is its text.
//
// The answers come from a peer: nothing past the fields received is read, tables show whole
// groups only, and an answer over TamanhoMaximoResposta is refused before it is read.
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

inline constexpr int TamanhoMaximoResposta = 32 * 1024;

namespace GrauConsulta {
inline constexpr int16_t OK = 0;
inline constexpr int16_t Atencao = 1;
inline constexpr int16_t Consta = 2;
// Shown, never stored: an answer refused, an error answer or one not recognised grades nothing;
// its record keeps grade 0.
inline constexpr int16_t NaoDisponivel = -1;
}  // namespace GrauConsulta

QString TextoGrauConsulta(int16_t grau);  // "OK", "ATENÇÃO", "CONSTA", "(N/D)"

// The sections of a service-2 answer, in the order their markers are tried.
inline constexpr int QuantidadeSecoesVeriCheck = 17;
extern const char* const MarcadoresVeriCheck[QuantidadeSecoesVeriCheck];

struct RespostaSeparada {
    bool vazia = true;
    bool erro = false;      // "WFP599"
    QString textoErro;
    bool reconhecida = false;  // its service's success marker was found
    QStringList principal;     // the main list
    QStringList passagens;     // service 1: the commercial passages
    std::array<QStringList, QuantidadeSecoesVeriCheck> secoes;  // service 2
    const QStringList& secao(const char* marcador) const;
};

// Control characters and characters above 247 (other than 0xFE) out, then trimmed.
QString LimpeResposta(const QString& resposta);
// Fields at ";", each trimmed and upper-cased; the last ";" is optional.
QStringList SepareTextoMaiusculo(const QString& texto);

RespostaSeparada SepareRespostaVeriCCF(const QString& resposta);
RespostaSeparada SepareRespostaVeriCheck(const QString& resposta);
int16_t AvalieRespostaVeriCCF(const RespostaSeparada& r);
int16_t AvalieRespostaVeriCheck(const RespostaSeparada& r);
// A passage of a fuel station dated today among the passages (from index 7, in steps of 6).
bool PassagemPostoHoje(const QStringList& passagens);

// The report as data: what the PDF draws and the tests read.
struct SecaoRelatorioConsulta {
    QString titulo;
    QList<QPair<QString, QString>> pares;  // label and value; a line of text has no label
    QStringList colunas;                   // a table's column titles
    QList<QStringList> tabela;
    QList<bool> prata;                     // rows on a silver band
};

struct RelatorioConsulta {
    int32_t codigo = 0;
    int tipoServico = 0;
    QString titulo;
    QString geradoEm;  // "GERADO EM DD/MM/YYYY ÀS HH:MM"
    int16_t grau = GrauConsulta::OK;
    QList<SecaoRelatorioConsulta> secoes;
    QString texto() const;  // one line per item, for logs and tests
};

struct CoresGrau {
    QColor faixa, rotulo, tituloFaixa;
};
CoresGrau CoresDoGrau(int16_t grau);

// The answer read for its service (1 or 2): the separated answer, its grade and its report.
struct AvaliacaoResposta {
    RespostaSeparada separada;
    int16_t grau = GrauConsulta::OK;  // 0 for an error or an unknown answer
    RelatorioConsulta relatorio;
    bool recusada = false;            // too long to read
};
AvaliacaoResposta AvalieResposta(int tipoServico, int32_t codigo, const QString& resposta);
// The grade the operator sees (the report's): NaoDisponivel for an answer that grades nothing.
int16_t GrauExibido(const AvaliacaoResposta& a);

// The report's PDF: DATA/TEMP/<code as 8 digits>.PDF, overwritten; false when it cannot be written.
QString ArquivoRelatorioConsulta(int32_t codigo);
bool GraveRelatorioConsultaPDF(const RelatorioConsulta& relatorio, const QString& arquivo, int* paginas = nullptr);
