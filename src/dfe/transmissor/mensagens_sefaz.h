#pragma once
// The messages of the tax authority's web services (layout 4.00) as the transmitter sends them,
// inside their SOAP 1.2 envelope, and the fields it reads back from the replies.
#include <QString>

namespace ServicoSefaz {
inline constexpr const char* Autorizacao = "NFeAutorizacao4";
inline constexpr const char* RetAutorizacao = "NFeRetAutorizacao4";
inline constexpr const char* Consulta = "NFeConsultaProtocolo4";
inline constexpr const char* Evento = "NFeRecepcaoEvento4";
inline constexpr const char* Inutilizacao = "NFeInutilizacao4";
inline constexpr const char* Status = "NFeStatusServico4";
}  // namespace ServicoSefaz

// The SOAP action of a service's one operation.
QString AcaoSoapSefaz(const QString& servico);
// The message inside soap12:Envelope/soap12:Body/nfeDadosMsg of the service's namespace.
QByteArray EnvelopeSoapSefaz(const QString& servico, const QString& mensagem);

// The messages, unsigned where a signature follows (event and voiding).
QString MensagemEnviNFe(qint64 idLote, const QString& nfeAssinada);
QString MensagemConsReciNFe(int ambiente, const QString& recibo);
QString MensagemConsSitNFe(int ambiente, const QString& chave);
struct DadosCancelamento {
    int codigoUF = 0;
    int ambiente = 2;
    QString cnpj, chave, protocolo, justificativa, dataHora;  // dataHora: ISO with offset
    int sequencia = 1;
};
QString MensagemEventoCancelamento(const DadosCancelamento& d);  // the <evento> element
QString MensagemEnvEvento(qint64 idLote, const QString& eventoAssinado);
struct DadosInutilizacao {
    int codigoUF = 0;
    int ambiente = 2;
    int ano = 0;  // two digits
    QString cnpj;
    int modelo = 65, serie = 0, inicio = 0, fim = 0;
    QString justificativa;
};
QString MensagemInutNFe(const DadosInutilizacao& d);
