#include "cheques/cheque_info.h"

#include "registry/cheques/arquivo_cheques.h"
#include "cheques/frmvendas_relacionamento_cheques_chequeinfo.h"
#include "common/acesso_funcionarios.h"
#include "common/bipe.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/operador.h"
#include "common/valores.h"

namespace {

QString nomeFuncionarioCadastro(int32_t indice) {
    DadosFuncionario f;
    if (indice <= 0 || !cadastroFuncionarios() || !cadastroFuncionarios()->porIndice(indice, f) || f.Excluido) return {};
    return f.Nome.trimmed();
}

QString dataInfoCheque(int32_t dia) { return dia > 0 ? DiaSerialToData(dia) : QString(); }

}  // namespace

const QString ChequeInfo::Aviso = QStringLiteral(
    "ATENÇÃO! Este cheque já foi recebido anteriormente e não poderá ser relacionado! Verifique sua autenticidade.");

ChequeInfo::ChequeInfo(const RegChequePDV& c, std::function<QString(int32_t)> nomeFuncionario) {
    if (!nomeFuncionario) nomeFuncionario = nomeFuncionarioCadastro;
    const QString chave = c.leia<"CHAVE_CHEQUE">();
    const Valor documento = c.leia<"CPFCNPJ">();
    const QString recebido = nomeFuncionario(c.leia<"RECEBIDO_POR">());
    const QString autorizado = nomeFuncionario(c.leia<"AUTORIZADO_POR">());
    rotulos_ = {
        {"CPF", ReturnTipoDocumentoInt64(documento), FormateCPFCNPJInt64(documento)},
        {"Emissao", QStringLiteral("Data emissão"), dataInfoCheque(c.leia<"DATA_REGISTRO">())},
        {"Deposito", QStringLiteral("Data depósito"), dataInfoCheque(c.leia<"DATA_DEPOSITO">())},
        {"Valor", QStringLiteral("Valor R$"), ValorToTextoMilhar(2, c.leia<"VALOR">())},
        {"Nome", QStringLiteral("Nome completo"), c.leia<"NOME">()},
        {"Tel", QStringLiteral("Telefone"), c.leia<"TELEFONE">()},
        {"Endereco", QStringLiteral("Endereço completo"), c.leia<"ENDERECO">()},
        {"Placa", QStringLiteral("Placa"), c.leia<"PLACA">()},
        {"DescricaoVeiculo", QStringLiteral("Descrição do veículo"), c.leia<"VEICULO">()},
        {"Banco", QStringLiteral("Banco"), chave.mid(0, 3)},
        {"Agencia", QStringLiteral("Agência"), chave.mid(3, 4)},
        {"Conta", QStringLiteral("Conta corrente"), chave.mid(7, 10)},
        {"Cheque", QStringLiteral("Cheque"), chave.mid(17, 6)},
        {"CodTransacao", QStringLiteral("Cód.Transação"), c.leia<"CODIGO_TRANSACAO">()},
        {"RecebidoPor", QStringLiteral("Recebido por"), recebido, !recebido.isEmpty()},
        {"RecebimentoAutorizadoPor", QStringLiteral("Recebimento autorizado por"), autorizado, !autorizado.isEmpty()},
    };
}

const ChequeInfo::Rotulo* ChequeInfo::rotulo(const char* nome) const {
    for (const Rotulo& r : rotulos_)
        if (qstrcmp(r.nome, nome) == 0) return &r;
    return nullptr;
}

void ChequeInfo::tique() {
    if (contagem_ > 0) --contagem_;
}

QString ChequeInfo::textoBotao() const {
    return contagem_ > 0 ? QStringLiteral("Aguarde... ") + QString::number(contagem_) : QStringLiteral("Ok (Enter)");
}

void ExibaChequeJaRecebido(int32_t codigo) {
    RegChequePDV c;
    if (!LeiaChequePorCodigo(c, codigo)) return;
    TfrmVendas_Relacionamento_Cheques_ChequeInfo forma(ChequeInfo{c});
    EmitaBipe();
    operador().exibaModal(forma, QString::fromLatin1(TfrmVendas_Relacionamento_Cheques_ChequeInfo::NomeForma));
}
