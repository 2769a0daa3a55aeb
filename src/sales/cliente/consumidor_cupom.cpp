#include "sales/cliente/consumidor_cupom.h"

#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/ibge.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/placa_email_ip.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "sales/cliente/consulta_cep.h"
#include "sales/cliente/frmconsumidor_cupom.h"

namespace {

using CampoConsumidor = ConsumidorCupom::Campo;

constexpr int LimitesConsumidor[] = {3, 20, 14, 14, 60, 8, 100, 4, 50, 10, 50, 50, 50, 2, 9};
static_assert(std::size(LimitesConsumidor) == size_t(CampoConsumidor::Total));

bool campoSoDigitos(CampoConsumidor c) { return c == CampoConsumidor::IE || c == CampoConsumidor::CEP; }

QString soDigitosConsumidor(const QString& s) { return ReturnSoDigitos(s); }

}  // namespace

const QStringList& ConsumidorCupom::TiposEndereco() {
    static const QStringList tipos{QStringLiteral("RUA"),  QStringLiteral("AV."),  QStringLiteral("PÇA"),
                                   QStringLiteral("ALM."), QStringLiteral("ROD."), QStringLiteral("SIT."),
                                   QStringLiteral("FAZ.")};
    return tipos;
}

const QStringList& ConsumidorCupom::DominiosEmail() {
    static const QStringList dominios{QStringLiteral("GMAIL.COM"), QStringLiteral("YAHOO.COM.BR"),
                                      QStringLiteral("OUTLOOK.COM"), QStringLiteral("HOTMAIL.COM")};
    return dominios;
}

ConsumidorCupom::ConsumidorCupom(bool nfce) : nfce_(nfce) {}

int ConsumidorCupom::limite(Campo campo) const {
    if (campo == Campo::Identificacao) return ehEstrangeiro() ? 20 : 14;
    return LimitesConsumidor[size_t(campo)];
}

QString ConsumidorCupom::rotuloIdentificacao() const {
    return ehEstrangeiro() ? QStringLiteral("Documento:") : QStringLiteral("CNPJ / CPF:");
}

bool ConsumidorCupom::somenteLeitura(Campo campo) const {
    if (campo == Campo::TipoDocumento) return !ehEstrangeiro();
    if (campo >= Campo::TipoEndereco && campo <= Campo::CEP) return ehEstrangeiro();
    return false;
}

void ConsumidorCupom::FormShow() {
    for (QString& s : textos_) s.clear();
    tipoEndereco_ = -1;
    cod_ = consumidorID_ = 0;
    fechado_ = false;
    rotuloIE_ = QStringLiteral("Inscrição estadual");
    EstrangeiroChange(0);
    foco_ = Campo::Estrangeiro;
    selecionado_ = false;
}

void ConsumidorCupom::limpeEndereco() {
    tipoEndereco_ = -1;
    for (Campo c : {Campo::Logradouro, Campo::Numero, Campo::Complemento, Campo::Bairro, Campo::Cidade, Campo::UF,
                    Campo::CEP})
        t(c).clear();
}

void ConsumidorCupom::EstrangeiroChange(int indice) {
    estrangeiro_ = indice;
    if (ehEstrangeiro()) limpeEndereco();
    t(Campo::TipoDocumento).clear();
    if (t(Campo::Identificacao).size() > limite(Campo::Identificacao))
        t(Campo::Identificacao).truncate(limite(Campo::Identificacao));
    IdentificacaoExit();
    CarregueConsumidor(ehEstrangeiro() ? QStringLiteral("S") : QStringLiteral("N"), texto(Campo::Identificacao));
}

void ConsumidorCupom::TipoEnderecoChange(int indice) {
    // The street type shares the foreign choice's change rule.
    tipoEndereco_ = indice >= 0 && indice < TiposEndereco().size() ? indice : -1;
    EstrangeiroChange(estrangeiro_);
}

void ConsumidorCupom::digite(Campo campo, const QString& texto) {
    QString s = texto.toUpper();
    if (campoSoDigitos(campo) || (campo == Campo::Identificacao && !ehEstrangeiro())) s = soDigitosConsumidor(s);
    if (campo == Campo::CEP && s.size() > 5) s = s.left(5) + u'-' + s.mid(5, 3);
    t(campo) = s.left(limite(campo));
    selecionado_ = false;
}

void ConsumidorCupom::IdentificacaoEnter() {
    // A foreign document keeps its letters; a CPF or CNPJ is edited without its mask.
    if (!ehEstrangeiro()) t(Campo::Identificacao) = soDigitosConsumidor(texto(Campo::Identificacao));
}

void ConsumidorCupom::IdentificacaoExit() {
    formateIdentificacao();
    if (cod_ <= 0)
        CarregueConsumidor(ehEstrangeiro() ? QStringLiteral("S") : QStringLiteral("N"), texto(Campo::Identificacao));
}

void ConsumidorCupom::formateIdentificacao() {
    if (!ehEstrangeiro()) {
        const QString digitos = soDigitosConsumidor(texto(Campo::Identificacao));
        if (CPFCNPJValido(digitos)) {
            t(Campo::TipoDocumento) = ReturnTipoDocumento(digitos);
            t(Campo::Identificacao) = FormateCPFCNPJ(digitos);
            rotuloIE_ = digitos.size() == 11 ? QStringLiteral("Identidade") : QStringLiteral("Inscrição estadual");
        }
    }
}

void ConsumidorCupom::btnConsultaCNPJClick() {
    // A foreign consumer has no address.
    if (buscandoCEP_ || ehEstrangeiro()) return;
    buscandoCEP_ = true;
    if (MostreBuscaCEP) MostreBuscaCEP(true);
    QString endereco;
    const bool achou = bibliotecaCEP().ConsultaCEP(soDigitosConsumidor(texto(Campo::CEP)).toLongLong(), endereco, 3);
    if (achou) {
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, endereco, campos, 6);
        const QString rua = campos[1].section(u'-', 0, 0).trimmed().section(u'/', 0, 0).trimmed();
        t(Campo::Logradouro) = rua.left(limite(Campo::Logradouro));
        t(Campo::Bairro) = campos[3].left(limite(Campo::Bairro));
        t(Campo::Cidade) = campos[4].left(limite(Campo::Cidade));
        t(Campo::UF) = campos[5].left(limite(Campo::UF));
        const QString tipo = campos[0].trimmed().toUpper();
        QString sigla = QStringLiteral("RUA");
        if (tipo == QLatin1String("AVENIDA")) sigla = QStringLiteral("AV.");
        else if (tipo == QStringLiteral("PRAÇA") || tipo == QLatin1String("PRACA")) sigla = QStringLiteral("PÇA");
        else if (tipo == QLatin1String("ALAMEDA")) sigla = QStringLiteral("ALM.");
        else if (tipo == QLatin1String("RODOVIA") || (tipo + u' ').startsWith(QLatin1String("ROD "))) sigla = QStringLiteral("ROD.");
        else if (tipo == QLatin1String("FAZENDA")) sigla = QStringLiteral("FAZ.");
        else if (tipo == QLatin1String("SITIO")) sigla = QStringLiteral("SIT.");
        tipoEndereco_ = int(TiposEndereco().indexOf(sigla));
    }
    if (MostreBuscaCEP) MostreBuscaCEP(false);
    buscandoCEP_ = false;
}

void ConsumidorCupom::IEExit() { t(Campo::IE) = soDigitosConsumidor(texto(Campo::IE)); }

void ConsumidorCupom::Enter() {
    static const Campo ordem[] = {Campo::Estrangeiro, Campo::TipoDocumento, Campo::Identificacao, Campo::IE,
                                  Campo::Cliente,     Campo::Placa,         Campo::Email,         Campo::TipoEndereco,
                                  Campo::Logradouro,  Campo::Numero,        Campo::Complemento,   Campo::Bairro,
                                  Campo::Cidade,      Campo::UF,            Campo::CEP};
    if (foco_ == Campo::Identificacao) IdentificacaoExit();
    if (foco_ == Campo::IE) IEExit();
    int i = 0;
    while (i < int(std::size(ordem)) && ordem[i] != foco_) ++i;
    for (int n = 1; n <= int(std::size(ordem)); ++n) {
        const Campo proximo = ordem[(i + n) % int(std::size(ordem))];
        if (somenteLeitura(proximo)) continue;
        foco_ = proximo;
        if (foco_ == Campo::Identificacao) IdentificacaoEnter();
        break;
    }
    selecionado_ = false;
}

void ConsumidorCupom::CompleteEmail(const QString& dominio) {
    const QString email = texto(Campo::Email).trimmed();
    if (email.isEmpty()) return;
    const qsizetype arroba = email.indexOf(u'@');
    t(Campo::Email) = (arroba >= 0 ? email.left(arroba) : email) + u'@' + dominio;
}

void ConsumidorCupom::CarregueConsumidor(const QString& estrangeiro, const QString& identificacao) {
    if (estrangeiro.trimmed().isEmpty() || identificacao.trimmed().isEmpty()) return;
    if (!frmMain().BDServerConectado) return;
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryServer(q, tr);
    q->definaSQL(QStringLiteral("select *\nfrom CONSUMIDOR_CUPOM\nwhere ESTRANGEIRO = :ESTRANGEIRO\n"
                                "  and IDENTIFICACAO = :IDENTIFICACAO"));
    q->parametro(QStringLiteral("ESTRANGEIRO"), estrangeiro);
    q->parametro(QStringLiteral("IDENTIFICACAO"), identificacao);
    // A failed lookup leaves the fields as typed.
    if (BD().FB_OpenQuery(*q) && !q->eof()) {
        auto campo = [&q](const char* nome) { return q->campo(QString::fromLatin1(nome)).texto().trimmed(); };
        cod_ = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        estrangeiro_ = campo("ESTRANGEIRO") == QLatin1String("S") ? 1 : 0;
        const QString doc = campo("IDENTIFICACAO");
        t(Campo::Identificacao) =
            !ehEstrangeiro() && CPFCNPJValido(soDigitosConsumidor(doc)) ? FormateCPFCNPJ(soDigitosConsumidor(doc)) : doc;
        t(Campo::TipoDocumento) = campo("TIPO_DOC_ESTRANGEIRO");
        const Valor ie = q->campo(QStringLiteral("INSCRICAO_ESTADUAL")).valor();
        t(Campo::IE) = ie > Valor() ? FormateInscricaoEstadual(campo("ENDERECO_UF"), ie) : QString();
        t(Campo::Cliente) = campo("NOME");
        t(Campo::Placa) = campo("PLACA");
        t(Campo::Email) = campo("EMAIL");
        tipoEndereco_ = int(TiposEndereco().indexOf(campo("ENDERECO_TIPO")));
        t(Campo::Logradouro) = campo("ENDERECO_LOGRADOURO");
        t(Campo::Numero) = campo("ENDERECO_NUMERO");
        t(Campo::Complemento) = campo("ENDERECO_COMPLEMENTO");
        t(Campo::Bairro) = campo("ENDERECO_BAIRRO");
        t(Campo::Cidade) = campo("ENDERECO_CIDADE");
        t(Campo::UF) = campo("ENDERECO_UF");
        t(Campo::CEP) = campo("ENDERECO_CEP");
    }
    q->feche();
    tr->confirme();
}

bool ConsumidorCupom::recuse(Campo campo, const QString& mensagem) {
    MostreInformacao(mensagem);
    foco_ = campo;
    selecionado_ = true;
    return false;
}

bool ConsumidorCupom::VerifiqueConsumidor() {
    if (estrangeiro_ < 0 && nfce_)
        return recuse(Campo::Estrangeiro, QStringLiteral("O preenchimento do campo \"Estrangeiro?\" é obrigatório."));
    if (ehEstrangeiro() && texto(Campo::TipoDocumento).trimmed().isEmpty())
        return recuse(Campo::Estrangeiro,
                      QStringLiteral("O preenchimento do campo \"Tipo de documento\" é obrigatório."));
    const QString email = texto(Campo::Email).trimmed();
    if (!email.isEmpty() && !EmailValido(email))
        return recuse(Campo::Email, QStringLiteral("O email preenchido é inválido."));
    if (estrangeiro_ != 0) return true;
    const QString documento = soDigitosConsumidor(texto(Campo::Identificacao));
    if (texto(Campo::Identificacao).trimmed().isEmpty()) return true;
    if (!CPFCNPJValido(documento))
        return recuse(Campo::Identificacao, QStringLiteral("O CPF/CNPJ informado é inválido."));
    const struct {
        Campo campo;
        const char* nome;
    } obrigatorios[] = {{Campo::Logradouro, "Logradouro"}, {Campo::Numero, "Número"}, {Campo::Bairro, "Bairro"},
                        {Campo::UF, "UF"},                 {Campo::Cidade, "Cidade"}};
    for (const auto& o : obrigatorios)
        if (texto(o.campo).trimmed().isEmpty())
            return recuse(o.campo, QStringLiteral("O preenchimento do campo \"%1\" é obrigatório.")
                                       .arg(QString::fromUtf8(o.nome)));
    if (ReturnCodigoIBGE_Municipio(texto(Campo::Cidade).trimmed(), texto(Campo::UF).trimmed(), false) <= 0)
        return recuse(Campo::Cidade,
                      QStringLiteral("A cidade informada não é uma cidade válida, favor informar corretamente."));
    return true;
}

bool ConsumidorCupom::GraveConsumidor() {
    const auto falhe = [] {
        MostreErro(QStringLiteral("Erro SQL na atualização do registro na tabela \"CONSUMIDOR_CUPOM\""));
        return false;
    };
    if (!frmMain().BDServerConectado) return falhe();
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryServer(q, tr);
    int32_t indice = cod_;
    if (indice < 1) {
        // A document stored before keeps its row and its number, which earlier sales carry.
        q->definaSQL(QStringLiteral("select INDEXFIELD from CONSUMIDOR_CUPOM where ESTRANGEIRO = :ESTRANGEIRO "
                                    "and IDENTIFICACAO = :IDENTIFICACAO"));
        q->parametro(QStringLiteral("ESTRANGEIRO"), ehEstrangeiro() ? QStringLiteral("S") : QStringLiteral("N"));
        q->parametro(QStringLiteral("IDENTIFICACAO"), texto(Campo::Identificacao).trimmed());
        if (!BD().FB_OpenQuery(*q)) return falhe();
        if (!q->eof()) indice = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        q->feche();
        if (indice < 1) indice = BD().FB_ProximoGenID(*q, QStringLiteral("GEN_CONSUMIDOR_CUPOM"));
    }
    if (indice < 1) return falhe();
    q->definaSQL(QStringLiteral(
        "Update\nor\nInsert into CONSUMIDOR_CUPOM (INDEXFIELD, IDENTIFICACAO, ESTRANGEIRO, TIPO_DOC_ESTRANGEIRO, "
        "INSCRICAO_ESTADUAL, NOME, PLACA, EMAIL, ENDERECO_TIPO,\n"
        "                               ENDERECO_LOGRADOURO, ENDERECO_NUMERO, ENDERECO_COMPLEMENTO, ENDERECO_BAIRRO, "
        "ENDERECO_CIDADE, ENDERECO_UF, ENDERECO_CEP)\n"
        "values (:INDEXFIELD,\n        :IDENTIFICACAO,\n        :ESTRANGEIRO,\n        :TIPO_DOC_ESTRANGEIRO,\n"
        "        :INSCRICAO_ESTADUAL,\n        :NOME,\n        :PLACA,\n        :EMAIL,\n        :ENDERECO_TIPO,\n"
        "        :ENDERECO_LOGRADOURO,\n        :ENDERECO_NUMERO,\n        :ENDERECO_COMPLEMENTO,\n"
        "        :ENDERECO_BAIRRO,\n        :ENDERECO_CIDADE,\n        :ENDERECO_UF,\n"
        "        :ENDERECO_CEP) Matching (IDENTIFICACAO, ESTRANGEIRO)"));
    q->parametro(QStringLiteral("INDEXFIELD"), indice);
    q->parametro(QStringLiteral("IDENTIFICACAO"), texto(Campo::Identificacao).trimmed());
    q->parametro(QStringLiteral("ESTRANGEIRO"), ehEstrangeiro() ? QStringLiteral("S") : QStringLiteral("N"));
    q->parametro(QStringLiteral("TIPO_DOC_ESTRANGEIRO"), texto(Campo::TipoDocumento).trimmed());
    q->parametro(QStringLiteral("INSCRICAO_ESTADUAL"), soDigitosConsumidor(texto(Campo::IE)).left(14).toLongLong());
    q->parametro(QStringLiteral("NOME"), texto(Campo::Cliente).trimmed());
    q->parametro(QStringLiteral("PLACA"), texto(Campo::Placa).trimmed());
    q->parametro(QStringLiteral("EMAIL"), texto(Campo::Email).trimmed());
    q->parametro(QStringLiteral("ENDERECO_TIPO"), tipoEndereco_ >= 0 ? TiposEndereco().at(tipoEndereco_) : QString());
    q->parametro(QStringLiteral("ENDERECO_LOGRADOURO"), texto(Campo::Logradouro).trimmed());
    q->parametro(QStringLiteral("ENDERECO_NUMERO"), texto(Campo::Numero).trimmed());
    q->parametro(QStringLiteral("ENDERECO_COMPLEMENTO"), texto(Campo::Complemento).trimmed());
    q->parametro(QStringLiteral("ENDERECO_BAIRRO"), texto(Campo::Bairro).trimmed());
    q->parametro(QStringLiteral("ENDERECO_CIDADE"), texto(Campo::Cidade).trimmed());
    q->parametro(QStringLiteral("ENDERECO_UF"), texto(Campo::UF).trimmed());
    q->parametro(QStringLiteral("ENDERECO_CEP"), texto(Campo::CEP).trimmed());
    if (!BD().FB_EXECSQLPROTECTED_Query(*q, *tr)) return falhe();
    cod_ = indice;
    return true;
}

void ConsumidorCupom::Registrar() {
    // The document is stored as it shows after leaving its field, with its mask.
    formateIdentificacao();
    if (!VerifiqueConsumidor()) return;
    if (GraveConsumidor()) consumidorID_ = cod_;
    fechado_ = true;
}

void ConsumidorCupom::SemIdentificacao() {
    consumidorID_ = 0;
    fechado_ = true;
}

int32_t IdentifiqueConsumidorCupom() {
    ConsumidorCupom logica(frmMain().TipoDFe == 2);
    logica.FormShow();
    TfrmConsumidor_Cupom tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmConsumidor_Cupom::Nome));
    return logica.consumidorID();
}
