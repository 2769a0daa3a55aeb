#include "customers/opcoes/opcoes_clientes_retaguarda.h"

#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"

#include <QFile>

namespace {

// The share folder's copy, when there is one, becomes the working copy and leaves the share.
void TomeOpcoesClientesDoShare(const QString& nome) {
    if (const ArquivoOpcoes* a = ArquivoOpcoesPorNome(nome)) AssumaArquivoOpcoes(*a, frmMain().PastaShare, frmMain().PastaDados);
}

bool ligado(const QString& valor) { return valor.trimmed() == QLatin1String("T"); }

}  // namespace

OpcoesEmissaoCupom& opcoesEmissaoCupom() {
    static OpcoesEmissaoCupom o;
    return o;
}

QString EmbaralheDocumentoOpcoes(const QString& documento) {
    return EmbaralheTexto(documento, ConstantesVerificacao::ChaveCodigoOpcoes);
}

QString EmbaralheSenhaGruposOpcoes(const QString& senha) {
    return EmbaralheTexto(senha, ConstantesVerificacao::ChaveSenhaGruposOpcoes);
}

bool CarregueOpcoesEmissaoCupom() {
    OpcoesEmissaoCupom& o = opcoesEmissaoCupom();
    const bool nomeFantasia = o.ExibirNomeFantasia;
    o = OpcoesEmissaoCupom();
    o.ExibirNomeFantasia = nomeFantasia;
    const QString nome = QStringLiteral("WC616924.PEMU");
    TomeOpcoesClientesDoShare(nome);
    QStringList linhas;
    if (!CarregueArquivoTexto(encontreArquivo(frmMain().PastaDados, nome), linhas)) return false;
    namespace K = ConstantesVerificacao;
    for (const QString& l : linhas) {
        const auto valor = [&](const char* chave) { return l.mid(int(qstrlen(chave))); };
        const auto tem = [&](const char* chave) { return l.startsWith(QLatin1String(chave)); };
        // Longer keys first where one key begins another.
        if (tem("EXIGIR_PLACA=")) o.ExigirPlaca = valor("EXIGIR_PLACA=") == QLatin1String("T");
        else if (tem("EXIGIR_NOME=")) o.ExigirNome = valor("EXIGIR_NOME=") == QLatin1String("T");
        else if (tem("EXIGIR_CPFCNPJ=")) o.ExigirCPFCNPJ = valor("EXIGIR_CPFCNPJ=") == QLatin1String("T");
        else if (tem("3=")) {
            const int64_t codigo = TextoInteiroToValor(ReturnSoDigitos(DesembaralheTexto(valor("3="), K::ChaveCodigoOpcoes))).parteInteira();
            o.ClientePadrao = codigo > 0 ? ReturnIndexCliente_ByCodigo(Valor::deInteiro(codigo)) : 0;
        } else if (tem("4=")) {
            const QString doc = ReturnSoDigitos(DesembaralheTexto(valor("4="), K::ChaveCodigoOpcoes));
            if (CPFCNPJValido(doc) && !o.DocumentosBloqueados.contains(doc)) o.DocumentosBloqueados << doc;
        } else if (tem("GRUPO.CLI.AUT.SENHA=")) {
            const QString senha = DesembaralheTexto(valor("GRUPO.CLI.AUT.SENHA="), K::ChaveSenhaGruposOpcoes);
            if (!senha.isEmpty()) o.SenhaGruposClienteAutorizados = senha;
        } else if (tem("GRUPO.CLI.AUT=")) {
            const int grupo = TextoToInteiro(valor("GRUPO.CLI.AUT="));
            if (grupo > 0) o.GruposClienteAutorizados << QString::number(grupo);
        } else if (tem("ID_VENDEDOR.OBRIGATORIA_FECHAMENTO_CUPOM=")) {
            o.VendedorObrigatorioFechamento =
                ligado(valor("ID_VENDEDOR.OBRIGATORIA_FECHAMENTO_CUPOM=")) && !frmMain().ModoPV;
        } else if (tem("ID_VENDEDOR.OBRIGATORIA=")) {
            o.VendedorObrigatorio = ligado(valor("ID_VENDEDOR.OBRIGATORIA="));
        } else if (tem("ID_VENDEDOR.NAOPERMITIROPERADOR=")) {
            o.VendedorNaoPermitirOperador = ligado(valor("ID_VENDEDOR.NAOPERMITIROPERADOR="));
        } else if (tem("EXIBIR_NOME_FANTASIA_EMISSAO_CUPOM=")) {
            o.ExibirNomeFantasia = ligado(valor("EXIBIR_NOME_FANTASIA_EMISSAO_CUPOM="));
        }
    }
    return true;
}

bool CarregueOpcoesContaCorrente() {
    OpcoesContaCorrente& o = opcoesContaCorrente();
    o = OpcoesContaCorrente();
    const QString nome = QStringLiteral("WC6169066.PEMU");
    TomeOpcoesClientesDoShare(nome);
    const QString arquivo = encontreArquivo(frmMain().PastaDados, nome);
    if (!QFile::exists(arquivo)) return false;
    QStringList linhas;
    namespace K = ConstantesVerificacao;
    if (!CarregueListaComControle(arquivo, linhas, K::ListaOpcoesP1, K::ListaOpcoesP2) || linhas.isEmpty()) {
        frmMain().SystemLog(nome + QStringLiteral(": arquivo de opções inválido"));
        return false;
    }
    const auto valor = [&](const QString& chave) {
        for (const QString& l : linhas)
            if (l.startsWith(chave)) return l.mid(chave.size()).trimmed();
        return QString();
    };
    o.NovaContaCorrente = o.Ativa = valor(QStringLiteral("OP66_CFG_NovaContaCorrenteClientes=")) == u"T";
    o.PermitirOffline = valor(QStringLiteral("OP66_PermitirTransacoesOFFLINE=")) == u"T";
    o.UsuarioOffline = TextoToInteiro(valor(QStringLiteral("OP66_PermitirTransacoesOFFLINE_CodUsuario=")));
    o.Saques = valor(QStringLiteral("OP66_HabilitarOperacoesDeSaque=")) == u"T";
    RegFuncionario f;
    if (o.UsuarioOffline > 0 && !ReturnFuncionario_ByCodigoPemu(o.UsuarioOffline, f)) o.PermitirOffline = false;
    return true;
}
