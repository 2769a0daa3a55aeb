#pragma once
// The outside cheque consultations kept at the till: one 200-byte record per consultation in
// W6169256.DAT (ascending by code) with its date index W6169256.IDX and document index
// W6169256.CPF in the PDV folder; the service's answer kept, check-lined, as <code>.CONS in the
// folder W6169256\ of the data folder, where the service settings live too.
//
// Codes are taken and records stored under the network lock "W6169256", so that two tills
// sharing the data folder never give two consultations the same code.
#include "data/records/layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct LayoutConsultaCheque {
    static constexpr int Tamanho = 200;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},
        {"DATA", 4, campo::Int32},   // day number
        {"HORA", 8, campo::Int32},   // minutes since midnight
        {"CODPEMU_FUNCIONARIO", 12, campo::Int32},
        {"CAIXA", 16, campo::Int32},
        {"CPFCNPJ", 20, campo::Moeda},
        {"IDENTIDADE", 28, campo::Moeda},
        {"RESERVADO1", 36, campo::Int32},
        {"RESERVADO2", 40, campo::Int32},
        {"PLACA", 44, campo::Texto(8)},
        {"VEICULO", 53, campo::Texto(25)},
        {"CMC7", 79, campo::Texto(34)},
        {"FONE_RESIDENCIAL", 116, campo::Moeda},
        {"FONE_COMERCIAL", 124, campo::Moeda},
        {"FONE_CELULAR", 132, campo::Moeda},
        {"BANCO", 140, campo::Int32},
        {"AGENCIA", 144, campo::Int32},
        {"NUMERO_CHEQUE", 148, campo::Int32},
        {"CONTA", 152, campo::Moeda},
        {"VALOR", 160, campo::Moeda},
        {"DATA_DEPOSITO", 168, campo::Int32},
        {"CODPEMU_FORMAPG", 172, campo::Int32},
        {"RESULTADO", 176, campo::Int16},  // 0 OK, 1 ATENÇÃO, 2 CONSTA
        {"RESERVADO3", 178, campo::Texto(10)},
        {"RESERVADO4", 189, campo::Texto(6)},
        {"TIPO_SERVICO", 196, campo::Int32},
    };
};
using RegConsultaCheque = Registro<LayoutConsultaCheque>;

struct LayoutIndiceConsultaData {
    static constexpr int Tamanho = 8;
    static constexpr CampoRegistro Campos[] = {
        {"DATA", 0, campo::Int32},
        {"CODIGO", 4, campo::Int32},
    };
};
using RegIndiceConsultaData = Registro<LayoutIndiceConsultaData>;

struct LayoutIndiceConsultaCPF {
    static constexpr int Tamanho = 12;
    static constexpr CampoRegistro Campos[] = {
        {"CPFCNPJ", 0, campo::Moeda},
        {"CODIGO", 8, campo::Int32},
    };
};
using RegIndiceConsultaCPF = Registro<LayoutIndiceConsultaCPF>;

namespace ResultadoGravacaoConsulta {
inline constexpr int Ok = 0;
inline constexpr int ErroRegistro = 1;
inline constexpr int ErroIndiceData = 2;
inline constexpr int ErroIndiceDocumento = 3;
inline constexpr int ErroTrava = 4;  // another till held the codes beyond the wait
}  // namespace ResultadoGravacaoConsulta

inline constexpr const char* MensagemErroGravacaoConsulta = "Erro ao salvar informações no arquivo W6169256.DAT!";
inline constexpr const char* MensagemErroArquivoConsulta =
    "Erro em disco ao salvar arquivo de consulta! Verifique o espaço disponível e tente novamente.";
inline constexpr const char* MensagemConsultaViolada = "Arquivo de consulta violado e não será exibido!";

QString ArquivoConsultas(const char* extensao);  // "DAT", "IDX", "CPF" in the PDV folder
QString PastaConsultas();                         // DATA/W6169256/, created when missing
QString ArquivoRespostaConsulta(int32_t codigo);  // <code as 8 digits>.CONS

// 1 when W6169256.DAT cannot be opened or holds no record; else the last code plus one, past
// any code already taken.
int32_t ProximoCodigoConsulta();
// The three writes of a record whose code is set; a ResultadoGravacaoConsulta.
int GraveConsulta(RegConsultaCheque registro);
bool LeiaConsulta(int32_t codigo, RegConsultaCheque& registro);

// A new consultation: under the codes' lock, the next code, the answer file (when resposta is
// given; respostaGravada says whether it was written) and the record. codigo receives the code
// taken (0 when the lock could not be had).
int RegistreConsulta(RegConsultaCheque& registro, const QString* resposta, bool* respostaGravada, int32_t& codigo);

bool SalveRespostaConsulta(int32_t codigo, const QString& resposta);
enum class LeituraResposta { Ausente, Violada, Lida };
LeituraResposta LeiaRespostaConsulta(int32_t codigo, QString& resposta);

// The date index entries, in file order.
int64_t QuantidadeIndiceConsultas();
bool LeiaIndiceConsulta(int64_t posicao, RegIndiceConsultaData& entrada);
