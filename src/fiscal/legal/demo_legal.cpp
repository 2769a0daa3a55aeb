#include "fiscal/legal/demo_legal.h"

#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/pastas_estacao.h"
#include "common/verificacao_constantes.h"
#include "fiscal/legal/vendas_periodo.h"
#include "printers/impfiscal.h"

#include <QDir>
#include <QFileInfo>

bool CrieLegaisDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    if (QFileInfo::exists(ArquivoContabilista())) return true;
    QDir().mkpath(frmMain().PastaShare);
    return SalveListaComControle({QStringLiteral("CONTABILISTA.DADOS.CNPJ=11222333000181"),
                                  QStringLiteral("CONTABILISTA.DADOS.RAZAO=CONTABILIDADE DEMONSTRACAO LTDA"),
                                  QStringLiteral("CONTABILISTA.DADOS.CPF=12345678909"),
                                  QStringLiteral("CONTABILISTA.DADOS.CONTADOR=CONTADOR DEMONSTRACAO"),
                                  QStringLiteral("CONTABILISTA.DADOS.CRC=MG-000000"),
                                  QStringLiteral("CONTABILISTA.ENDERECO.LOGRADOURO=RUA DA DEMONSTRACAO"),
                                  QStringLiteral("CONTABILISTA.ENDERECO.NUMERO=100"),
                                  QStringLiteral("CONTABILISTA.ENDERECO.BAIRRO=CENTRO"),
                                  QStringLiteral("CONTABILISTA.ENDERECO.MUNICIPIO=BELO HORIZONTE"),
                                  QStringLiteral("CONTABILISTA.ENDERECO.CEP=30110000"),
                                  QStringLiteral("CONTABILISTA.ENDERECO.UF=MG"),
                                  QStringLiteral("CONTABILISTA.CONTATO.TELEFONE=3130000000")},
                                 ArquivoContabilista(), ConstantesVerificacao::ListaOpcoesP1,
                                 ConstantesVerificacao::ListaOpcoesP2);
}

QStringList GuiaLegaisDemo() {
    return {QStringLiteral("  Arquivos fiscais (menu Fiscal): \"Arquivo magnético\" (SINTEGRA; período, responsável,"),
            QStringLiteral("     telefone, F4), \"Vendas do período\" (perfil A ou B, F4; o arquivo assinado é mostrado),"),
            QStringLiteral("     \"Arquivo eletrônico Inciso XII\" (inscrição municipal, F4; em DATA/TEMP) e"),
            QStringLiteral("     \"Arquivo ATO COTEPE ICMS 25/04\" (pasta e nome, F4). O SINTEGRA propõe a pasta da estação."),
            QStringLiteral("     Menu Fiscal (menu Fiscal > Menu Fiscal): LX imprime a Leitura X (\"Leitura X emitida com"),
            QStringLiteral("     sucesso!\"); \"Registros do PAF-ECF\" (datas, F4) grava RegistrosDoPAFECF.txt assinado na"),
            QStringLiteral("     pasta da estação e \"Vendas do Período\" o SINTEGRA, também assinado (a janela do arquivo"),
            QStringLiteral("     gerado diz onde); ao abrir, o menu grava na pasta da estação PEMUPDV_MD5.TXT, a lista"),
            QStringLiteral("     dos programas autenticados com seus MD5 (md5sum -c PEMUPDV_MD5.TXT na pasta dos programas"),
            QStringLiteral("     confere)."),
            QStringLiteral("     Os arquivos assinados terminam na linha EAD; a chave pública (expoente 65537) é o módulo"),
            QStringLiteral("     ChavePublicaAto1704 do CONFIG.INI ou, sem ele, o do programa:"),
            QStringLiteral("     ") + ChavePublicaAto1704()};
}
