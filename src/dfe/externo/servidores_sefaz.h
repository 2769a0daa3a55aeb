#pragma once
// Where the transmitter finds the tax authority's services and the issuer's certificate.
//
// Server list file (named by "ArquivoServidoresHom=" or "ArquivoServidoresProd=" of the
// configuration text, by the environment): an INI file in Windows-1252, one section per UF
// (two-letter code, any case), one line per service, "Service=URL". Lines starting with ';' or
// '#' are comments. A section "[SVRS]" or "[PADRAO]" answers for a UF that has no section or
// lacks the service. The NFC-e QR code's address is the key "QRCode", the consultation
// address printed under it "URLChave". Example:
//
//   [SP]
//   NFeAutorizacao4=https://nfce.fazenda.sp.gov.br/ws/NFeAutorizacao4.asmx
//   NFeRetAutorizacao4=https://nfce.fazenda.sp.gov.br/ws/NFeRetAutorizacao4.asmx
//   NFeConsultaProtocolo4=https://nfce.fazenda.sp.gov.br/ws/NFeConsultaProtocolo4.asmx
//   NFeRecepcaoEvento4=https://nfce.fazenda.sp.gov.br/ws/NFeRecepcaoEvento4.asmx
//   NFeInutilizacao4=https://nfce.fazenda.sp.gov.br/ws/NFeInutilizacao4.asmx
//   NFeStatusServico4=https://nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx
//   QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode
//   URLChave=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta
//
// A relative file name is taken from the station (program) folder. The section may also be
// written as the UF's IBGE code ("[35]"). The section "[GERAL]" may name, as "ArquivoAC=", a PEM
// file of the authorities trusted for the services' HTTPS certificates (relative to the station
// folder); without it the system's trusted authorities are used.
//
// Certificate folder: the station's folder "CERTIFICADOS" (found whatever the case of its name).
// Every "*.pfx" and "*.p12" file in it is opened; the certificate whose subject (the full
// one-line form, or its CN alone) equals the configuration's "NomeCertificado=" without regard
// to case or surrounding blanks is the issuer's. When several match, the one valid longest wins.
// The password of "NAME.pfx" is the first line of "NAME.senha" beside it, which must be readable
// by its owner only (a file others can read is refused); without that file the environment
// variable DFE_SENHA_CERTIFICADO is used. The password never reaches a log or a command line.
#include <QString>
#include <QStringList>

struct ServidoresSefaz {
    // Reads the file; false with the reason when it cannot be read.
    bool carregue(const QString& arquivo, QString& erro);
    // The URL of a service for a UF (sigla or IBGE code); empty when the list has none.
    QString url(const QString& uf, const QString& servico) const;

    QStringList linhas;
};

// The IBGE code of a UF given by its letters (or already as its code); 0 when unknown.
int CodigoUFServidores(const QString& uf);

// The certificate folder of a station folder.
QString PastaCertificadosDFe(const QString& pastaEstacao);

// The public address where a consumer looks an NFC-e up by its access key, for a UF that
// publishes one (none for CE, MG, PE, SC, TO); `ambiente` 1 production, 2 homologation.
QString EnderecoConsultaNFCe(const QString& uf, int ambiente);
