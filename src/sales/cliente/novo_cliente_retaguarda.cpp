#include "sales/cliente/novo_cliente_retaguarda.h"

#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/placa_email_ip.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/placas_clientes.h"
#include "registry/employees/funcionarios.h"
#include "sales/cliente/identificacao_cliente.h"
#include "server/links/tcpgas/link_retaguarda.h"

namespace {

// The back office's answer after its prefix, without line breaks, read as a customer and stored.
TClienteMain guardeClienteRecebido(const QString& resposta, const QString& prefixo) {
    QString json = resposta.mid(prefixo.size());
    json.remove('\r');
    json.remove('\n');
    TClienteMain c;
    QString erro;
    if (!ClienteMainDeCampos(json, c, &erro) || !SalveClienteMain(c))
        throw ErroSistema(QStringLiteral("Erro durante gravação do cliente ") + UpperCaseAcentuado(c.razaoSocial) +
                          QStringLiteral("."));
    return c;
}

}  // namespace

EnvioRetaguarda& envioRetaguardaClientes() {
    static EnvioRetaguarda envio = [](const QString& acao, const QString& texto) {
        TTCPGasServer_Main* link = linkRetaguarda();
        if (!link) throw ErroSistema(QStringLiteral("Servidor não está conectado!"));
        return link->EnvieRequisicao(acao, texto);
    };
    return envio;
}

ResultadoNovoCliente CadastreNovoClienteRetaguarda(const QString& documentoDigitado, const QString& nomeOperador) {
    ResultadoNovoCliente r;
    const int funcionario = TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Acesso ao cadastro de clientes"), 46);
    if (funcionario <= 0) return r;
    const QString digitos = ReturnSoDigitos(documentoDigitado).trimmed();
    if (digitos.isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("É obrigatório informar CPF/CNPJ."));
        r.focarDocumento = true;
        return r;
    }
    if (!CPFCNPJValido(digitos)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("CPF/CNPJ inválido!"));
        r.focarDocumento = true;
        return r;
    }
    RegCliente local;
    if (ReturnCliente_ByCPFCNPJ(local, TextoInteiroToValor(digitos))) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Foi encontrado o cliente ") +
                                            UpperCaseAcentuado(local.leia<"NOME">()) +
                                            QStringLiteral(" com o CNPJ/CPF informado (") + documentoDigitado +
                                            QStringLiteral(")"));
        r.focarDocumento = true;
        return r;
    }
    try {
        TClienteMain pedido;
        pedido.cpf_cnpj = FormateCPFCNPJ(digitos);
        const QString resposta =
            envioRetaguardaClientes()(QStringLiteral("ConsultarClienteExistente"), ClienteMainParaJSON(pedido));
        if (resposta.startsWith(QStringLiteral("[OK]"))) {
            const TClienteMain c = guardeClienteRecebido(resposta, QStringLiteral("[OK]"));
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("O cliente ") + UpperCaseAcentuado(c.razaoSocial) +
                                                QStringLiteral(" foi encontrado no módulo PEMUGás e foi atualizado neste PDV"));
            return r;
        }
        RegFuncionario f;
        const QString nome = ReturnFuncionario_ByIndex(f, funcionario) ? f.leia<"NOME">().trimmed() : QString();
        QString registrado;
        if (ExecuteCadastrarClientePemuGas(pedido, nome, nomeOperador, &registrado)) {
            // The customer just registered, so that F4 identifies him at once.
            r.definirCliente = true;
            r.cliente = registrado;
        }
    } catch (const ErroSistema& e) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Falha ao cadastrar novo cliente: ") + e.mensagem());
    }
    return r;
}

// ------------------------------------------------------------------ registration dialog

using CCad = CadastroClientePemuGas::Campo;

const QStringList& CadastroClientePemuGas::TiposLogradouro() {
    static const QStringList tipos{QStringLiteral("RUA"),  QStringLiteral("AV."),  QStringLiteral("PÇA"),
                                   QStringLiteral("ALM."), QStringLiteral("ROD."), QStringLiteral("SIT."),
                                   QStringLiteral("FAZ.")};
    return tipos;
}

int CadastroClientePemuGas::limite(Campo c) {
    switch (c) {
    case CCad::Cliente: return 60;
    case CCad::CNPJ: case CCad::IE: case CCad::Contato: case CCad::Telefone: return 18;
    case CCad::Placa: case CCad::Hodometro: case CCad::Numero: return 8;
    case CCad::Logradouro: return 40;
    case CCad::Compl: return 20;
    case CCad::Bairro: case CCad::Cidade: return 25;
    case CCad::UF: return 2;
    case CCad::CEP: return 9;
    case CCad::Email: return 60;
    default: return 0;
    }
}

CadastroClientePemuGas::CadastroClientePemuGas(const QString& funcionario, const QString& documento)
    : funcionario_(funcionario) {
    campos_[int(CCad::ConsumoNFe)] = QStringLiteral("NÃO");
    campos_[int(CCad::TipoLogradouro)] = TiposLogradouro().first();
    definaTexto(CCad::CNPJ, documento);
}

void CadastroClientePemuGas::definaTexto(Campo c, const QString& texto) {
    QString t = c == CCad::Email ? texto.toLower() : UpperCaseAcentuado(texto);
    if (c == CCad::Placa) t = IdentificacaoCliente::FormatePlaca(t);
    if (const int n = limite(c); n > 0) t = t.left(n);
    if (c == CCad::Cliente && t != campos_[int(c)]) codPemu_ = QStringLiteral("0");
    campos_[int(c)] = t;
}

void CadastroClientePemuGas::Enter() {
    foco_ = foco_ == CCad::Email ? CCad::Cliente : Campo(int(foco_) + 1);
}

void CadastroClientePemuGas::Esc() {
    if (!salvarHabilitado_) return;
    fechado_ = true;
    resultado_ = 2;
}

void CadastroClientePemuGas::F4(bool modificador) {
    if (!modificador) btnSalvarClick();
}

bool CadastroClientePemuGas::recuse(Campo c, const QString& mensagem) {
    TfrmMyTimerDialog::MostreInformacao(mensagem);
    foco_ = c;
    return false;
}

bool CadastroClientePemuGas::VerifiqueDadosBasicos() {
    if (texto(CCad::Cliente).trimmed().size() <= 4) return recuse(CCad::Cliente, QStringLiteral("Entre com o nome do cliente"));
    if (!CPFCNPJValido(ReturnSoDigitos(texto(CCad::CNPJ)))) return recuse(CCad::CNPJ, QStringLiteral("CPF/CNPJ inválido!"));
    if (!texto(CCad::Email).trimmed().isEmpty() && !EmailValido(texto(CCad::Email).trimmed()))
        return recuse(CCad::Email, QStringLiteral("Endereço de e-mail inválido!"));
    return true;
}

bool CadastroClientePemuGas::VerifiqueEndereco() {
    if (texto(CCad::Logradouro).trimmed().isEmpty())
        return recuse(CCad::Logradouro, QStringLiteral("Informe o logradouro (nome da rua/av/rod,etc) do consumidor!"));
    if (texto(CCad::Bairro).trimmed().size() <= 1) return recuse(CCad::Bairro, QStringLiteral("Informe o bairro!"));
    if (texto(CCad::Cidade).trimmed().size() <= 1) return recuse(CCad::Cidade, QStringLiteral("Informe a cidade!"));
    const QString uf = texto(CCad::UF).trimmed();
    if (uf.size() != 2) return recuse(CCad::UF, QStringLiteral("Informe o estado (UF)!"));
    if (!UFValida(uf)) return recuse(CCad::UF, QStringLiteral("UF inválida! Certifique-se que digitou-a corretamente."));
    if (TextoToInteiro(ReturnSoDigitos(texto(CCad::CEP))) <= 9999) return recuse(CCad::CEP, QStringLiteral("Informe um CEP válido!"));
    if (ReturnCodigoIBGE_ByCidadeUF(texto(CCad::Cidade).trimmed(), uf) <= 0)
        return recuse(CCad::Cidade, QStringLiteral("ATENÇÃO\r\rCidade informada \"") + texto(CCad::Cidade).trimmed() +
                                     QStringLiteral("\" NÃO existe na lista de cidades do IBGE. Certifique-se que digitou-a "
                                                    "corretamente!"));
    return true;
}

TClienteMain CadastroClientePemuGas::monteCliente() const {
    TClienteMain c;
    c.razaoSocial = c.nome = texto(CCad::Cliente);
    c.cpf_cnpj = FormateCPFCNPJ(ReturnSoDigitos(texto(CCad::CNPJ)));
    c.ie = ReturnSoDigitos(texto(CCad::IE));
    c.email = texto(CCad::Email);
    c.placas[0].placa = texto(CCad::Placa);
    c.hodometro = TextoInteiroToValor(ReturnSoDigitos(texto(CCad::Hodometro)));
    c.contato = texto(CCad::Contato);
    c.telefone = texto(CCad::Telefone);
    c.consumo_NFe = texto(CCad::ConsumoNFe) == u"SIM";
    c.endCorrespondencia = TEndereco{texto(CCad::TipoLogradouro), texto(CCad::Logradouro), texto(CCad::Numero),
                                     texto(CCad::Compl),          texto(CCad::Bairro),     texto(CCad::Cidade),
                                     texto(CCad::UF),             texto(CCad::CEP)};
    QString obs = texto(CCad::OBS);
    if (!obs.trimmed().isEmpty()) obs += '\r';
    c.obs = obs + QStringLiteral("Cadastro efetuado pelo ") + funcionario_ + QStringLiteral(" via PEMUPDV no dia ") +
            ReturnDataAtual() + QStringLiteral(" ás ") + ReturnHoraAtual();
    return c;
}

bool CadastroClientePemuGas::EnvieCadastro() {
    try {
        enviado_ = monteCliente();
        const QString resposta =
            envioRetaguardaClientes()(QStringLiteral("CadastrarCliente"), ClienteMainParaJSON(enviado_));
        const bool existia = resposta.startsWith(QStringLiteral("[JA_EXISTE]"));
        if (!existia && !resposta.startsWith(QStringLiteral("[NOVO_OK]")))
            throw ErroSistema(QStringLiteral("Falha ao cadastrar cliente no PEMUGás: ") + UpperCaseAcentuado(resposta));
        const TClienteMain c =
            guardeClienteRecebido(resposta, existia ? QStringLiteral("[JA_EXISTE]") : QStringLiteral("[NOVO_OK]"));
        TfrmMyTimerDialog::MostreInformacao(
            QStringLiteral("O cliente ") + UpperCaseAcentuado(c.razaoSocial) +
            (existia ? QStringLiteral(" já existe no PEMUGás e foi atualizado com sucesso em seu PDV. Verifique")
                     : QStringLiteral(" foi cadastrado com sucesso neste PDV.")));
        return true;
    } catch (const ErroSistema& e) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Falha ao cadastrar novo cliente: ") + e.mensagem());
        return false;
    }
}

void CadastroClientePemuGas::btnSalvarClick() {
    if (!salvarHabilitado_) return;
    EstadoMain& e = frmMain();
    const bool ok = VerifiqueDadosBasicos() && VerifiqueEndereco();
    if (!ok) return;
    salvarHabilitado_ = false;
    e.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde..."));
    const bool enviado = EnvieCadastro();
    e.ProcessandoFechar();
    salvarHabilitado_ = true;
    if (enviado) {
        fechado_ = true;
        resultado_ = 1;
    }
}
